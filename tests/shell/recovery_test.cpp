/*
 * Checks what the player sees when a failure is raised inside a dialogue, when output pauses, and
 * when a signal arrives. A test starts a session whose first dialogue is one of the small
 * functions below, types g to open it, then reads the screen rows, the recorded sounds and the
 * exit record. The dialogues are plain function pointers without arguments, so they exchange
 * values with the tests through namespace variables. A test must set or clear those variables
 * before the key that opens the dialogue.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/recovery.h"
#include "platform/failure.h"
#include "platform/line_entry.h"
#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using testing_support::BreakKey;
using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;
using testing_support::Sound;

// Set by the test before it types g; RaisingDialogue reads it when it runs.
int failureToRaise = 0;

// Fills the work page, then raises the chosen failure.
void RaisingDialogue() {
  // The numbered lines and the word at the bottom make scrolling visible, since a test can tell
  // from a line's number how far it has moved.
  console::ClearPage();
  for (int row = 1; row <= 24; ++row) console::PrintLine("line " + std::to_string(row));
  console::Locate(25, 1);
  console::Print("bottom");
  // A value unlike the 100 that a restart puts back, so that maxGames shows afterwards whether the
  // program really started again. The 4321 below is the line number the untrapped error message
  // must repeat.
  setup::GameSetup.maxGames = 7;
  platform::Raise(failureToRaise, 4321);
}

// A name entry that resumes after a missing file, as the saved-file dialogues do.
std::string namesTaken;
// An empty name and an unknown name raise different failures. After a missing file
// RecoverFromFailure returns and the loop asks again; after a bad file name it does not come back
// here, and the menu appears instead.
void NameEntryDialogue() {
  console::ClearPage();
  for (;;) {
    try {
      console::Locate(13, 21);
      const std::string name = platform::ReadText("", false, platform::EntryForm::normal);
      if (name.empty()) platform::Raise(platform::failure::kBadFileName);
      if (name != "found") platform::Raise(platform::failure::kFileNotFound);
      namesTaken += name;
      // Holds the page until a key comes, so the test can look at the entry field before the menu
      // replaces it.
      console::GetKey();
      return;
    } catch (const platform::Failure& failure) {
      console::RecoverFromFailure(failure, console::FailureSite::fileNameEntry);
    }
  }
}

// Taken inside the dialogue, straight after the pause: the PrintLine that follows on row 25
// scrolls the page, so the test could no longer find row 1 in its place.
std::string rowOneAfterPause;
platform::Position cursorAfterPause;
void PausingDialogue() {
  console::ClearPage();
  console::Locate(1, 1);
  // A full row of marks shows exactly which columns the notice overwrites and which it blanks
  // afterwards.
  console::Print(std::string(80, '#'));
  console::PauseOutput();
  rowOneAfterPause = console::Screen().RowText(1, 1);
  cursorAfterPause = console::Screen().Cursor();
  console::PrintLine("after");
  console::GetKey();
}

// Fills the two dialogue places that these tests do not open.
void Idle() {}

// The dialogue goes in the first place, the one that g opens from the menu.
Session Start(void (*dialogue)(), int pages = 2) {
  return Session({.pages = pages, .dialogues = shell::Dialogues{dialogue, Idle, Idle}});
}

// Each pair is hertz and ticks, in the order the pause sounds them.
const std::vector<Sound> kPauseTones{{1440, 2}, {1180, 2}};

TEST(Recovery, DivisionByZeroShowsTheSetupMessageThenRestarts) {
  failureToRaise = 11;
  Session session = Start(RaisingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  // The line end on row 25 scrolled rows 1-24 and left row 25 as it was.
  const std::string message = "***ERROR: Bad Setup parameters. Press any key to start again.";
  // The message has 61 characters, so 19 blanks must follow it; comparing the full 80 columns
  // proves that nothing of "bottom" or other old text is left.
  EXPECT_EQ(session.Row(25), message + std::string(80 - message.size(), ' '));
  EXPECT_EQ(session.Row(22).substr(0, 7), "line 24");
  // Six characters and 61 blanks make 67, so the notice stands in columns 68 to 79. Column 80 is
  // left out of the comparison.
  EXPECT_EQ(session.Row(1).substr(0, 79), "line 3" + std::string(61, ' ') + "PAUSE ACTIVE");
  EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
  session.Type("x");
  EXPECT_EQ(session.ScreenText(), startScreen);
  // The dialogue had set 7, so 100 can only come from the restart.
  EXPECT_EQ(setup::GameSetup.maxGames, 100);
}

// The menu looks the same with or without a restart; the 7 still in maxGames is what tells the two
// apart.
TEST(Recovery, ABreakKeyDuringTheSetupMessageReturnsToTheMenuWithoutARestart) {
  failureToRaise = 11;
  Session session = Start(RaisingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  session.Press({BreakKey()});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(setup::GameSetup.maxGames, 7);
}

TEST(Recovery, BadFileNameReturnsToTheMenuSilently) {
  failureToRaise = 52;
  Session session = Start(RaisingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  EXPECT_EQ(session.ScreenText(), startScreen);
  // Neither the pause tones nor a beep may have been recorded on the way back to the menu.
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  EXPECT_FALSE(session.Left());
}

TEST(Recovery, AMissingFileAtTheNameEntryAsksAgain) {
  namesTaken.clear();
  Session session = Start(NameEntryDialogue);
  session.Type("g");
  session.Type("nothere\r");
  EXPECT_EQ(session.Row(25),
            "This file does not exist in the current or specified directory. Select again." +
                std::string(3, ' '));
  // The scripted host records a beep as a sound of zero hertz and zero ticks. Taking the sounds
  // also empties the record, so the check at the end of this test covers only what came later.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  session.Type("found\r");
  EXPECT_EQ(namesTaken, "found");
  EXPECT_EQ(session.Row(13).substr(20, 7), "foundre");  // typed over the earlier name
  // Answers the GetKey that ends the dialogue, so the next g is read by the menu.
  session.Type("x");
  // Enter alone at the entry goes back to the menu without a message.
  session.Type("g\r");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

// A second failure number that must lead to the same message and restart as the division by zero.
TEST(Recovery, ACountTooLargeShowsTheSetupMessageThenRestarts) {
  failureToRaise = 6;
  Session session = Start(RaisingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  const std::string message = "***ERROR: Bad Setup parameters. Press any key to start again.";
  EXPECT_EQ(session.Row(25), message + std::string(80 - message.size(), ' '));
  session.Type("x");
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(setup::GameSetup.maxGames, 100);
}

// Kept for faults no input can cause, and said by the exit status too.
TEST(Recovery, EveryOtherFailureEndsTheProgramWithItsLineAndStatus1) {
  // Each code needs a session of its own, because the failure ends the program.
  for (int code : {5, 25, 53, 57, 61, 68, 75, 76}) {
    failureToRaise = code;
    Session session = Start(RaisingDialogue);
    session.Type("g");
    // The exit record has meaning only once the program has left, so the test stops here
    // otherwise.
    ASSERT_TRUE(session.Left()) << code;
    const std::string line = "Untrapped error # " + std::to_string(code) +
                             "  has occurred in line 4321 . Returning to system.";
    EXPECT_EQ(session.Exit().lastLine, line);
    // Signal 0 with status 1 marks an ending by the program itself, unlike the Signals test below.
    EXPECT_EQ(session.Exit().signal, 0);
    EXPECT_EQ(session.Exit().status, 1);
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    EXPECT_EQ(session.Row(1), line + std::string(80 - line.size(), ' '));
    EXPECT_EQ(session.Row(2), std::string(80, ' '));
  }
}

TEST(PauseOutput, AnyKeyEndsItAndBlanksTheNotice) {
  // The keys cover a letter, Enter and two extended keys, which arrive in different forms but must
  // end the pause alike.
  for (const auto& key : {Key("a"), testing_support::kEnter, ExtendedKey(72), ExtendedKey(59)}) {
    Session session = Start(PausingDialogue);
    session.Type("g");
    // Index 67 is column 68: the notice takes 12 columns and the mark in column 80 survives.
    EXPECT_EQ(session.Row(1).substr(67), "PAUSE ACTIVE#");
    EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
    session.Press({key});
    EXPECT_EQ(rowOneAfterPause, std::string(67, '#') + std::string(12, ' ') + "#");
    EXPECT_EQ(cursorAfterPause, (platform::Position{25, 1}));
    // The key did not reach the question after the pause.
    EXPECT_EQ(session.Screen().ShownPage(), 1);
  }
}

TEST(PauseOutput, ABreakKeyAbandonsIt) {
  Session session = Start(PausingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  // The break must leave the whole dialogue, so the menu returns without the key that GetKey would
  // otherwise wait for.
  session.Press({BreakKey()});
  EXPECT_EQ(session.ScreenText(), startScreen);
}

TEST(Signals, ATerminatingSignalLeavesFromAnyWait) {
  Session session = Start(PausingDialogue);
  session.Type("g");
  session.Press({testing_support::Signal(15)});
  ASSERT_TRUE(session.Left());
  EXPECT_EQ(session.Exit().signal, 15);
}

TEST(Recovery, ABreakKeyPendingWhileTheProgramStartsAgainIsNoCrash) {
  failureToRaise = 11;
  Session session = Start(RaisingDialogue);
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  // This queue is not read by the open-ended wait for a key. The break therefore stays pending
  // behind the message until x starts the program again and a timed wait picks it up.
  session.PressDuringOutput({BreakKey()});
  session.Type("x");
  EXPECT_FALSE(session.Left());
  EXPECT_EQ(session.ScreenText(), startScreen);
}

}  // namespace
