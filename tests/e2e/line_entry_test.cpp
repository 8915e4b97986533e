// SPDX-License-Identifier: MIT
// Typing a line at a real prompt: the editing keys as the terminal sends
// them, and the cursor once the entry is left.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

using testing_support::CtrlC;
using testing_support::Enter;
using testing_support::Left;

const std::string kHighest = "Highest valid number in game (Enter 0 to quit)?";

class LineEntry : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
    session.Press({"g"});
    ASSERT_TRUE(session.WaitForText(kHighest)) << Dump(session.Screen());
  }

  TmuxSession session;
};

TEST_F(LineEntry, TypingAfterTwoLeftsInsertsAtTheStart) {
  session.Press({"12", Left, Left, "3", Enter});
  ASSERT_TRUE(session.WaitForText("Lowest valid number [0/1]?")) << Dump(session.Screen());
  EXPECT_TRUE(testing_support::BlockMatches(session.Screen(), std::nullopt, 1, R"(
Highest valid number in game (Enter 0 to quit)? 312                             |
)"));
  session.Press({"1"});
  EXPECT_TRUE(session.WaitForText("Pick how many out of 312 [1-10]?")) << Dump(session.Screen());
}

// What the console cannot show is refused as it is typed, with the
// terminal's bell, and the rest of the line is typed as it comes.
TEST_F(LineEntry, ACharacterTheConsoleLacksRingsTheBellAndIsNotTyped) {
  ASSERT_TRUE(session.WaitUntilIdle());
  ASSERT_FALSE(session.BellRang(std::chrono::milliseconds(0)));
  session.Press({"4", "\U0001F3B2", "\u5B9D", "9"});
  ASSERT_TRUE(session.WaitForText(kHighest + " 49")) << Dump(session.Screen());
  EXPECT_TRUE(session.BellRang());
  session.Press({Enter});
  EXPECT_TRUE(session.WaitForText("Lowest valid number [0/1]?")) << Dump(session.Screen());
}

TEST_F(LineEntry, ABreakKeyLeavesTheCursorHiddenAgain) {
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.PaneFormat("#{cursor_flag}"), "1");
  session.Press({"4", CtrlC});
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.PaneFormat("#{cursor_flag}"), "0");
}

}  // namespace
}  // namespace e2e
