// SPDX-License-Identifier: MIT
// A game of more different numbers than its range holds can never be drawn:
// the search for it must give up in time, as every search for a game does,
// instead of drawing for ever. The key walk found it with a negative highest
// number, whose count of combinations lets the generator start.

#include <gtest/gtest.h>

#include <string>

#include "support/session.h"

namespace {

using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Session;

TEST(ImpossibleGame, TheSearchForItGivesUp) {
  Session session;
  // -5 down to 1 holds seven numbers; a game of eight different ones has
  // 495 combinations by the count, and none by drawing.
  session.Press(GameSetupKeys("-5", '1', "8", 'n') + Keys{"n", "1", Enter, "s"});
  EXPECT_NE(session.ScreenText().find("No other different game could be found."), std::string::npos)
      << session.ScreenText();
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

}  // namespace
