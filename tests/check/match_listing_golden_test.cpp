// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "check/saved_file_fixtures.h"
#include "support/session.h"

namespace {

using check_testing::SavedFile;
using check_testing::WriteFile;
using testing_support::Enter;
using testing_support::Session;

// Seven games with every count of matches from 0 to 6 against the draw
// 7 12 20 33 41 2, listed on the screen.
TEST(MatchListing, EveryCountOfMatchesMatchesTheGoldenScreen) {
  Session session;
  // In file order the games match 5, 0, 6, 1, 2, 3 and 4 numbers.
  WriteFile(
      session.Directory() / "week.dta",
      SavedFile(49, 6,
                {"  12   7  33  41   2  49", "   1   3   5   8   9  10", "   7  12  20  33  41   2",
                 "  20  21  22  23  24  25", "  33  41  44  45  46  47", "   2   7  12  30  31  32",
                 "  41  20   7  12  48  49"}));
  session.Press({"c", "week.dta", Enter, "7", Enter, "12", Enter, "20", Enter, "33", Enter, "41",
                 Enter, "2", Enter, Enter, "y", "s"});
  testing_support::ExpectGoldenScreen(session, "match_listing");
}

}  // namespace
