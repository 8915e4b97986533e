// SPDX-License-Identifier: MIT
// Tirvo as a player meets it: the built program in a real terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/command.h"
#include "e2e/screen_checks.h"
#include "e2e/signal_name.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string kGoodbye = "Goodbye and Good luck! Returning to system.";

class Tirvo : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  }

  TmuxSession session;
};

TEST_F(Tirvo, StartScreenHasTheFrameAndTheMenuAtColumn30) {
  Rows screen = session.Screen();
  ASSERT_EQ(screen.size(), 25u) << Dump(screen);
  EXPECT_EQ(screen[0], "╔" + Repeat("═", 78) + "╗");
  EXPECT_EQ(screen[24], "╚" + Repeat("═", 78) + "╝");
  struct Choice {
    int row;
    std::string text;
  };
  for (const Choice& choice :
       {Choice{10, "<G>enerate new numbers"}, Choice{11, "<V>iew saved numbers"},
        Choice{12, "<C>heck for winners"}, Choice{13, "<E>xit to DOS"}}) {
    const std::string& row = screen[static_cast<std::size_t>(choice.row - 1)];
    EXPECT_EQ(Columns(row, 1, 29), "║" + std::string(28, ' ')) << "row " << choice.row;
    EXPECT_EQ(Columns(row, 30, static_cast<int>(choice.text.size())), choice.text)
        << "row " << choice.row;
    EXPECT_EQ(Columns(row, 80, 1), "║") << "row " << choice.row;
  }
}

TEST_F(Tirvo, ExitLeavesTheGoodbyeInTheShellWithStatus0) {
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
  EXPECT_EQ(session.LastLineLeftInTheShell(), kGoodbye);
  ExpectTerminalRestored(session);
}

// Where the terminal has no alternate screen, as GNU screen by default, the
// farewell comes on a cleared screen, not under the last menu.
TEST(TirvoWithoutAnAlternateScreen, LeavesTheFarewellOnAClearedScreen) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.SetOption("alternate-screen", "off");
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
  EXPECT_EQ(session.LastLineLeftInTheShell(), kGoodbye);
  for (const std::string& row : session.Screen()) {
    EXPECT_TRUE(row.find("<E>xit to DOS") == std::string::npos &&
                row.find("═") == std::string::npos)
        << Dump(session.Screen());
  }
}

TEST_F(Tirvo, BreakKeysAtTheMenuLeaveTheMenuAsItWas) {
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows menu = session.Screen();

  session.SendKeys({"C-c"});
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.Screen(), menu) << Dump(session.Screen());

  // SIGINT from outside is the break key too, not the end of the program.
  kill(session.TirvoPid(), SIGINT);
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.Screen(), menu) << Dump(session.Screen());

  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
}

TEST_F(Tirvo, BytesThatMakeNoKeyAreDroppedAndTheProgramGoesOn) {
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows menu = session.Screen();
  // An 8-bit byte from a Latin-1 terminal or a Meta key is no UTF-8 key.
  for (int i = 0; i < 5; ++i) {
    session.SendKeys({"-H", "ff"});
    ASSERT_TRUE(session.WaitUntilIdle());
  }
  EXPECT_EQ(session.Screen(), menu) << Dump(session.Screen());
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
}

// A locale whose numbers have a decimal comma does not change how numbers
// are typed or shown: 12.5 is twelve and a half, and shown with its point.
TEST(TirvoInACommaLocale, ReadsNumbersWithADecimalPoint) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  const std::string locales = session.Directory() + "/locales";
  std::filesystem::create_directory(locales);
  const CommandResult made =
      RunCommand({"localedef", "-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"});
  if (made.waitStatus != 0)
    GTEST_SKIP() << "no German locale can be made here (Debian package locales): " << made.errors;
  session.StartTirvo({"LOCPATH=" + locales, "LC_ALL=de_DE.UTF-8"});
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  session.SendKeys({"g", "1", "2", ".", "5", "Enter"});
  ASSERT_TRUE(session.WaitForText("Lowest valid number [0/1]?")) << Dump(session.Screen());
  session.SendKeys({"1"});
  EXPECT_TRUE(session.WaitForText("Pick how many out of 12.5 [1-10]?")) << Dump(session.Screen());
}

TEST(TirvoOnADumbTerminal, SaysSoAndFails) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.StartTirvo({"TERM=dumb"});
  EXPECT_EQ(session.WaitForExitStatus(), 2);
}

TEST_F(Tirvo, ASmallWindowShowsANoticeAndTheScreenComesBackWhenItGrows) {
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows menu = session.Screen();

  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText("Please make the window larger")) << Dump(session.Screen());
  EXPECT_TRUE(session.WaitForText("this window has 60 x 20.")) << Dump(session.Screen());

  // In a larger window the screen stands in the middle.
  session.Resize(100, 31);
  EXPECT_TRUE(session.WaitUntil([&] {
    Rows rows = session.Screen();
    return rows.size() == 31 && Columns(rows[3], 11, 80) == menu[0] &&
           Columns(rows[27], 11, 80) == menu[24];
  })) << Dump(session.Screen());

  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return session.Screen() == menu; }))
      << Dump(session.Screen());
}

// The screen with its colours, and the cursor.
Rows Look(TmuxSession& session) {
  Rows look = session.StyledScreen();
  look.push_back(session.PaneFormat("cursor #{cursor_x},#{cursor_y},#{cursor_flag}"));
  return look;
}

// Changes of window size make Tirvo paint everything again: the page stands
// as it did in the middle of a larger window, and all of it as it did once
// the window is as it was.
void ExpectARepaintToLookTheSame(TmuxSession& session) {
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows page = session.Screen();
  const Rows look = Look(session);
  session.Resize(100, 31);
  EXPECT_TRUE(session.WaitUntil([&] {
    const Rows rows = session.Screen();
    if (rows.size() != 31) return false;
    for (std::size_t row = 0; row < page.size(); ++row) {
      if (Trimmed(Columns(rows[row + 3], 11, 80)) != Trimmed(page[row])) return false;
    }
    return true;
  })) << Dump(session.Screen())
      << "as drawn before:\n"
      << Dump(page);
  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return Look(session) == look; }))
      << Dump(Look(session)) << "as drawn before:\n"
      << Dump(look);
}

TEST_F(Tirvo, WhatIsDrawnChangeByChangeLooksAsEverythingPaintedAgain) {
  session.SendKeys({"g"});
  ASSERT_TRUE(session.WaitForText("Highest valid number in game")) << Dump(session.Screen());
  // Typing, rubbing out and moving within the entry.
  session.SendKeys({"4", "8", "BSpace", "9", "Left", "Left", "Right"});
  ExpectARepaintToLookTheSame(session);

  // A listing that scrolls the text area under a menu's colours.
  session.SendKeys({"Enter", "1", "6", "Enter", "n", "n", "n", "3", "0", "Enter", "s"});
  ASSERT_TRUE(session.WaitForText("Done. Press any key to continue.")) << Dump(session.Screen());
  // Shown after the two tones that follow the listing.
  ASSERT_TRUE(session.WaitForText("PAUSE ACTIVE")) << Dump(session.Screen());
  ExpectARepaintToLookTheSame(session);
}

class TirvoEndedBySignal : public Tirvo, public testing::WithParamInterface<int> {};

TEST_P(TirvoEndedBySignal, RestoresTheTerminalAndDiesOfTheSignal) {
  const int signal = GetParam();
  kill(session.TirvoPid(), signal);
  EXPECT_EQ(session.WaitForExitStatus(), 128 + signal);
  ExpectTerminalRestored(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, TirvoEndedBySignal,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGSEGV),
                         [](const testing::TestParamInfo<int>& param) {
                           return SignalName(param.param);
                         });

TEST(TirvoWithoutATerminal, SaysSoOnStandardErrorAndFails) {
  CommandResult result = RunCommand({TIRVO_BINARY});
  ASSERT_TRUE(WIFEXITED(result.waitStatus)) << result.waitStatus;
  EXPECT_NE(WEXITSTATUS(result.waitStatus), 0);
  EXPECT_NE(result.errors.find("tirvo: needs a terminal"), std::string::npos) << result.errors;
  EXPECT_EQ(result.output, "");
}

}  // namespace
}  // namespace e2e
