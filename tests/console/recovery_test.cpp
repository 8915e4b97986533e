// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"
#include "platform/pc/failure.h"
#include "platform/pc/line_entry.h"
#include "support/session.h"

namespace {

using testing_support::Break;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::ExpectScreen;
using testing_support::F1;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Up;

// Fills the work page, then raises the failure `code`.
std::function<void()> Raising(int code) {
  return [code] {
    console::ClearPage();
    for (int row = 1; row <= 24; ++row) console::PrintLine("line " + std::to_string(row));
    console::Locate(25, 1);
    console::Print("bottom");
    // A mark for the tests: a restart puts the setting back to 100, while a plain return to the
    // menu leaves this 7 in place.
    game::GameSetup.maxGames = 7;
    // 4321 is the line number the failure carries, and it comes out again in the text of the
    // untrapped error.
    platform::Raise(platform::FailureCode(code), 4321);
  };
}

// A name entry that resumes after a missing file, as the saved-file
// dialogues do; the names it took are added to `taken`.
std::function<void()> NameEntry(std::string& taken) {
  return [&taken] {
    console::ClearPage();
    // Everything in here runs again after a missing file, the placing of the cursor included, so
    // the second name is typed at the same place as the first.
    const auto enter = [&taken] {
      console::Locate(13, 21);
      const std::string name = platform::ReadText("", false, platform::EntryForm::normal);
      // Enter alone gives an empty name. The failure raised for it leads back to the menu without
      // a message instead of asking again.
      if (name.empty()) platform::Raise(platform::failure::kBadFileName);
      if (name != "found") platform::Raise(platform::failure::kFileNotFound);
      // Reached with the name "found" and no other. Since the name is added, not assigned, taking
      // it twice would show as "foundfound".
      taken += name;
      console::GetKey();
    };
    // False means that a failure was recovered from and the name is to be asked for again, true
    // that the entry ran to its end.
    while (!console::RunRecovering(console::FailureSite::fileNameEntry, enter)) {
    }
  };
}

// What the pause left behind it: row 1 and the cursor.
struct AfterPause {
  std::string rowOne;
  // Starts at a position the pause does not leave, so a pause that never came back cannot pass for
  // one that ended at row 25, column 1.
  platform::Position cursor{0, 0};
};

std::function<void()> Pausing(AfterPause& after) {
  return [&after] {
    console::ClearPage();
    console::Locate(1, 1);
    // Fills the whole row, so that the columns the notice covers, and the ones it leaves alone,
    // can be told apart afterwards.
    console::Print(std::string(80, '#'));
    console::PauseOutput();
    // Row and cursor are read straight after the pause, because the PrintLine below moves the
    // cursor.
    after.rowOne = console::Screen().RowText(1, 1);
    after.cursor = console::Screen().Cursor();
    console::PrintLine("after");
    // The question after the pause. If the key that ended the pause were still waiting, it would
    // answer this one and the dialogue would close.
    console::GetKey();
  };
}

void Idle() {}

// The dialogue under test takes the first of the three places, the one "g" opens, and the other
// two do nothing. The session is built directly in the caller's variable.
Session Start(std::function<void()> dialogue, int pages = 2) {
  return Session({.pages = pages, .dialogues = shell::Dialogues{std::move(dialogue), Idle, Idle}});
}

// The two tones of the pause notice in the order they sound. The tests compare the whole list, so
// a missing, extra or swapped tone fails.
const std::vector<Sound> kPauseTones{{1440, 2}, {1180, 2}};

TEST(Recovery, DivisionByZeroShowsTheSetupMessageThenRestarts) {
  Session session = Start(Raising(11));
  // Taken before any key is pressed, as the picture that both a restart and a return to the menu
  // have to bring back.
  const std::string startScreen = session.ScreenText();
  session.Press({"g"});
  // The line end on row 25 scrolled rows 1-24 and left row 25 as it was.
  ExpectScreen(session, R"(
line 3                                                             PAUSE ACTIVE |
line 4                                                                          |
line 5                                                                          |
line 6                                                                          |
line 7                                                                          |
line 8                                                                          |
line 9                                                                          |
line 10                                                                         |
line 11                                                                         |
line 12                                                                         |
line 13                                                                         |
line 14                                                                         |
line 15                                                                         |
line 16                                                                         |
line 17                                                                         |
line 18                                                                         |
line 19                                                                         |
line 20                                                                         |
line 21                                                                         |
line 22                                                                         |
line 23                                                                         |
line 24                                                                         |
                                                                                |
                                                                                |
***ERROR: Bad Setup parameters. Press any key to start again.                   |
)");
  EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
  session.Press({"x"});
  EXPECT_EQ(session.ScreenText(), startScreen);
  // The screen alone cannot tell a restart from a return to the menu. This can, since the dialogue
  // had set the value to 7.
  EXPECT_EQ(game::GameSetup.maxGames, 100);
}

TEST(Recovery, ABreakKeyDuringTheSetupMessageReturnsToTheMenuWithoutARestart) {
  Session session = Start(Raising(11));
  const std::string startScreen = session.ScreenText();
  // Both keys go in together: "g" runs the dialogue up to the wait under the message, and the
  // break key ends that wait.
  session.Press({"g", Break});
  EXPECT_EQ(session.ScreenText(), startScreen);
  // The 7 set by the dialogue is still there, so the setup was not loaded afresh although the
  // start screen is back.
  EXPECT_EQ(game::GameSetup.maxGames, 7);
}

TEST(Recovery, BadFileNameReturnsToTheMenuSilently) {
  Session session = Start(Raising(52));
  const std::string startScreen = session.ScreenText();
  session.Press({"g"});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  // Returning to the menu keeps the program running, unlike the untrapped failures further down.
  EXPECT_FALSE(session.Left());
}

TEST(Recovery, AMissingFileAtTheNameEntryAsksAgain) {
  std::string taken;
  Session session = Start(NameEntry(taken));
  session.Press({"g", "nothere", Enter});
  ExpectRows(session, 25, R"(
This file does not exist in the current or specified directory. Select again.   |
)");
  // One sound of its own and not the two pause tones: the message asks again without pausing the
  // output.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  // Five letters go over the seven of "nothere", so its last two, "re", stay on the screen. They
  // are not part of the name taken, which is "found".
  session.Press({"found", Enter});
  EXPECT_EQ(taken, "found");
  // Typed over the earlier name.
  ExpectRows(session, 13, R"(
                    foundre                                                     |
)");
  // Answers the GetKey after the name, which closes the dialogue so that "g" can open it a second
  // time.
  session.Press({"x"});
  // Enter alone at the entry goes back to the menu without a message.
  session.Press({"g", Enter});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // TakeSounds also empties the list, and the sound of the first message was taken above, so this
  // covers the second visit alone.
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

TEST(Recovery, ACountTooLargeShowsTheSetupMessageThenRestarts) {
  // Code 6 goes the same way as code 11 above: the message on row 25, then a restart at the next
  // key.
  Session session = Start(Raising(6));
  const std::string startScreen = session.ScreenText();
  session.Press({"g"});
  ExpectRows(session, 25, R"(
***ERROR: Bad Setup parameters. Press any key to start again.                   |
)");
  session.Press({"x"});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(game::GameSetup.maxGames, 100);
}

// A failure at a file or the printer whose code has no reason of its own is
// said by its number, and the name or the device is asked again.
TEST(Recovery, AFailureWithoutAReasonOfItsOwnIsSaidByItsNumber) {
  struct Case {
    console::FailureSite site;
    std::string message;
  };
  const Case cases[] = {
      {console::FailureSite::saveNameEntry,
       "Cannot save to x.dta: the system refused it (error 25). Select again."},
      {console::FailureSite::fileNameEntry,
       "Cannot open x.dta: the system refused it (error 25). Select again."},
      {console::FailureSite::printerChoice, "Cannot print: the system refused it (error 25)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Session session = Start([site = c.site] {
      console::ClearPage();
      // The messages for saving and opening name this file. The one for the printer does not use
      // it.
      console::RunState.fileName = "x.dta";
      // The failure is caught here and handed on together with the site, so that one code can be
      // tried at all three sites without a real file or printer.
      try {
        platform::Raise(platform::failure::kDeviceFault);
      } catch (const platform::Failure& failure) {
        console::RecoverFromFailure(failure, site);
      }
      console::GetKey();
    });
    session.Press({"g"});
    ASSERT_FALSE(session.Left());
    // Pads the message to the 80 columns of the row. The subtraction is unsigned, so a message
    // added to the cases must not be longer than 80 characters.
    ExpectRows(session, 25, c.message + std::string(80 - c.message.size(), ' ') + "|");
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  }
}

// Kept for faults no input can cause, and said by the exit status too.
TEST(Recovery, EveryOtherFailureEndsTheProgramWithItsLineAndStatus1) {
  // A failure that ends the program ends its session as well, so each code gets a new one. Code 25
  // is in the list although the test above recovers from it: here it is raised outside any name
  // entry or printer choice.
  for (int code : {5, 25, 53, 57, 61, 68, 75, 76}) {
    Session session = Start(Raising(code));
    session.Press({"g"});
    ASSERT_TRUE(session.Left()) << code;
    const std::string line = "Untrapped error # " + std::to_string(code) +
                             "  has occurred in line 4321 . Returning to system.";
    EXPECT_EQ(session.Exit().lastLine, line);
    // Signal 0 with status 1 tells this way out from the one a signal causes, where the signal's
    // own number is reported.
    EXPECT_EQ(session.Exit().signal, 0);
    EXPECT_EQ(session.Exit().status, 1);
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    // The line stands on row 1 of page 0 with a blank row under it, not among the rows the
    // dialogue wrote on its work page.
    ExpectRows(session, 1,
               line + std::string(80 - line.size(), ' ') + "|\n" + std::string(80, ' ') + "|");
  }
}

TEST(PauseOutput, AnyKeyEndsItAndBlanksTheNotice) {
  // Enter, the arrow key and F1 end the pause although GetKey passes over them, so the pause has
  // to take any key, not just those GetKey returns.
  for (const auto& key : Keys{"a", Enter, Up, F1}) {
    AfterPause after;
    Session session = Start(Pausing(after));
    session.Press({"g"});
    ExpectRows(session, 1, R"(
###################################################################PAUSE ACTIVE#|
)");
    EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
    session.Press({key});
    // The notice is 12 characters long and covers columns 68 to 79. Those columns are left blank,
    // the # signs under them do not come back, and column 80 is never touched.
    EXPECT_EQ(after.rowOne, std::string(67, '#') + std::string(12, ' ') + "#");
    // The pause leaves the cursor at the start of row 25, not where the printing before it had
    // stopped.
    EXPECT_EQ(after.cursor, (platform::Position{25, 1}));
    // The key did not reach the question after the pause.
    EXPECT_EQ(session.Screen().ShownPage(), 1);
  }
}

TEST(PauseOutput, ABreakKeyAbandonsIt) {
  AfterPause after;
  Session session = Start(Pausing(after));
  const std::string startScreen = session.ScreenText();
  // The break key leaves the whole dialogue and not just the pause, so the start screen is back
  // without a further key.
  session.Press({"g", Break});
  EXPECT_EQ(session.ScreenText(), startScreen);
}

TEST(Signals, ATerminatingSignalLeavesFromAnyWait) {
  AfterPause after;
  Session session = Start(Pausing(after));
  session.Press({"g"});
  // The dialogue is waiting inside the pause at this point, so the signal has to end a wait for a
  // key and not be taken for the key itself.
  session.Press({testing_support::Signal(15)});
  ASSERT_TRUE(session.Left());
  EXPECT_EQ(session.Exit().signal, 15);
}

TEST(Recovery, ABreakKeyPendingWhileTheProgramStartsAgainIsNoCrash) {
  Session session = Start(Raising(11));
  const std::string startScreen = session.ScreenText();
  session.Press({"g"});
  // Set up before the "x" that starts the program again, so that the break key comes in while the
  // restart is writing its screen and no dialogue is open to be abandoned.
  session.PressDuringOutput({Break});
  session.Press({"x"});
  EXPECT_FALSE(session.Left());
  EXPECT_EQ(session.ScreenText(), startScreen);
}

}  // namespace
