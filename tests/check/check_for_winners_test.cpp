// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "console/console.h"
#include "support/session.h"

namespace {

using check_testing::JobLines;
using check_testing::kReferenceGame;
using check_testing::ListingHeading;
using check_testing::RowOf;
using check_testing::SavedFile;
using check_testing::WriteFile;
using console::CentreText;
using console::RunState;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::ExpectScreen;
using testing_support::F10;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Sound;

// The sounds of one pause and no others, for a test that drops the earlier sounds first.
const std::vector<Sound> kPauseTones{{1440, 2}, {1180, 2}};

// The match line of a game, as the check centres it.
std::string MatchLine(const std::string& game, int matches) {
  // With a game of six fields, four characters each, the text is 1 + 24 + 1 + 6 + 1 + 1 + 8 = 42
  // characters long, so CentreText puts 19 blanks before it.
  return CentreText(" " + game + " " + std::string(6, ' ') + " " + std::to_string(matches) +
                    " Matches");
}

// "c", the file's name, the winning numbers each with Enter, and the Enter
// that ends the list.
Keys CheckKeys(const std::string& file, const std::vector<std::string>& numbers) {
  // Stops at the question whether the numbers are correct, so a test adds its own "y" or "n". It
  // suits lists of up to 19 numbers: the twentieth ends the list by itself, and the last Enter
  // would then go to the question.
  Keys keys{"c", file, Enter};
  for (const std::string& number : numbers) keys = keys + Keys{number, Enter};
  return keys + Keys{Enter};
}

// Follows one check from the menu key to the return to the menu, looking at the screen, the run
// state and the sounds on the way. The other tests here take this path as known and vary one part
// of it.
TEST(EnterWinningNumbers, TheReferenceCheckOnTheScreen) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Press({"cref.dta", Enter});
  ExpectRows(session, 3, R"(
                                ref.dta is open.                                |
                                                                                |
       Enter the winning numbers, one at a time. Press <ENTER> when done.       |
                                                                                |
                    1 : ^                                                       |
)");
  // The last Enter answers entry 5 with nothing, which ends the list.
  session.Press({"7", Enter, "12", Enter, "20", Enter, "33", Enter, Enter});
  ExpectRows(session, 10, R"(
                    4 : 33                                                      |
                    5 :                                                         |
                                                                                |
                       The winning numbers are 7 12 20 33                       |
                                                                                |
                             Is this correct [Y/N]?                             |
)");
  EXPECT_EQ(RunState.winningCount, 4);
  // The empty answer that ended the list is not counted, and its slot holds an empty text.
  EXPECT_EQ(RunState.winningNumbers[5], "");
  session.Press({"x3"});  // neither yes nor no: asked again silently
  ExpectRows(session, 15, R"(
                             Is this correct [Y/N]?                             |
)");
  // Drops what was heard so far, so the comparison further down starts at the "Y".
  session.Host().TakeSounds();
  // The capital Y is taken like a small one. The "s" sends the listing to the screen, where the
  // test of the printer presses "p".
  session.Press({"Ys"});
  // Row 19 is the second numbers line, 51 blanks; row 20 holds one blank.
  ExpectRows(session, 16, R"(
                                  Pick 6 of 49                                  |
                                                                                |
                       The winning numbers are 7 12 20 33                       |
                                                                                |
                                                                                |
                        Checking for winners in ref.dta                         |
                                                                                |
                      12   7  33  41   2  49        3 Matches                   |
                                                                                |
                    Press any key to return to opening menu.                    |
)");
  ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
  // The pause tones come last, after the one sound made earlier in the listing.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  // Any key ends the pause; the menu's page is then shown and the saved file is closed.
  session.Press({"x"});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_FALSE(RunState.inputChannel.IsOpen());
}

// Runs a table of winning numbers against a game, each case in a session of its own. Entries are
// compared as whole texts: "1" and "2" do not match inside 12 or 21, and "07" is not 7. The count
// goes by entries, so 7 entered twice scores 2 against a single 7.
TEST(CheckForWinners, CountsEachEntryBetweenBlanks) {
  struct Case {
    const char* what;
    std::vector<std::string> numbers;
    std::string game;
    const char* rows;  // the game twice, on rows 22 and 23
  };
  for (const Case& c : {
           Case{"the reference", {"7", "12", "20", "33"}, kReferenceGame, R"(
                      12   7  33  41   2  49        3 Matches                   |
                      12   7  33  41   2  49        3 Matches                   |
)"},
           Case{"neither inside 12 nor 21", {"1", "2"}, "  12  21  31  42", R"(
                          12  21  31  42        0 Matches                       |
                          12  21  31  42        0 Matches                       |
)"},
           Case{"compared as typed", {"07"}, "   7  17  70", R"(
                             7  17  70        0 Matches                         |
                             7  17  70        0 Matches                         |
)"},
           Case{"an entry twice counts twice", {"7", "7"}, "   7  17  70", R"(
                             7  17  70        2 Matches                         |
                             7  17  70        2 Matches                         |
)"},
           Case{"no winning numbers at all", {}, kReferenceGame, R"(
                      12   7  33  41   2  49        0 Matches                   |
                      12   7  33  41   2  49        0 Matches                   |
)"},
           Case{"the first and the last field", {"49", "12"}, kReferenceGame, R"(
                      12   7  33  41   2  49        2 Matches                   |
                      12   7  33  41   2  49        2 Matches                   |
)"},
       }) {
    // Names the case in a failure message, as all the cases share the same checks.
    SCOPED_TRACE(c.what);
    Session session;
    // The same game is saved twice so that a count carried over from the first line would show as
    // a higher one on the second.
    WriteFile(session.Directory() / "f.dta", SavedFile(49, 6, {c.game, c.game}));
    session.Press(CheckKeys("f.dta", c.numbers) + Keys{"ys"});
    ExpectRows(session, 22, c.rows);
  }
}

// An answer of no must drop the numbers but not the file: the list starts again at entry 1 and the
// check still runs on the file opened before.
TEST(EnterWinningNumbers, NoClearsThePageAndTakesTheNumbersAgain) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Press(CheckKeys("ref.dta", {"5", "6"}) + Keys{"N"});
  // The whole screen is compared, because a leftover of the first list could stand on any row.
  ExpectScreen(session, R"(
       Enter the winning numbers, one at a time. Press <ENTER> when done.       |
                                                                                |
                    1 : ^                                                       |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)");
  session.Press({"12", Enter, Enter});
  ExpectRows(session, 6, R"(
                           The winning numbers are 12                           |
)");
  // Only the 12 counts; the 5 and 6 of the refused list are gone.
  EXPECT_EQ(RunState.winningCount, 1);
  // The file was kept open: the check goes on with it.
  session.Press({"ys"});
  ExpectRows(session, 23, R"(
                      12   7  33  41   2  49        1 Matches                   |
)");
}

// The question has to appear straight after the twentieth number, with no empty entry to end the
// list.
TEST(EnterWinningNumbers, TheListEndsByItselfAfterTwentyNumbers) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  // Built by hand, since CheckKeys would add one Enter too many here.
  Keys keys{"cref.dta", Enter};
  for (int n = 1; n <= 20; ++n) keys = keys + Keys{std::to_string(n), Enter};
  session.Press(keys);
  EXPECT_EQ(RunState.winningCount, 20);
  // The slot after the last number is empty, as it is after a shorter list.
  EXPECT_EQ(RunState.winningNumbers[21], "");
  // The first line holds ten numbers and the second the other ten.
  ExpectRows(session, 21, R"(
                  The winning numbers are 1 2 3 4 5 6 7 8 9 10                  |
                                     11 12 13 14 15 16 17 18 19 20              |
                             Is this correct [Y/N]?                             |
)");
  session.Press({"ys"});
  // Of the game's numbers, 12, 7 and 2 lie within 1 to 20, which makes 3 matches.
  ExpectRows(session, 23, R"(
                      12   7  33  41   2  49        3 Matches                   |
)");
}

// A line of numbers pasted into one entry is as many entries: the next
// entry asks for the next free slot, each number is compared on its own, and
// F10 gets them one by one.
TEST(EnterWinningNumbers, SeveralNumbersInOneEntryTakeASlotEach) {
  Session session;
  const std::string game = "   7  18  30  35  37  47";
  WriteFile(session.Directory() / "f.dta", SavedFile(49, 6, {game}));
  // The blanks at both ends and the double blank make no empty entries: the line gives six
  // numbers, so the next entry asked for is 7.
  session.Press({"cf.dta", Enter, " 7 30  47 18 35 37 ", Enter});
  ExpectRows(session, 7, R"(
                    1 :  7 30  47 18 35 37                                      |
                    7 : ^                                                       |
)");
  session.Press({"12", Enter, Enter});
  // Six numbers from the first entry and one from the second.
  EXPECT_EQ(RunState.winningCount, 7);
  EXPECT_EQ(RunState.winningNumbers[2], "30");
  EXPECT_EQ(RunState.winningNumbers[8], "");
  ExpectRows(session, 11, R"(
                  The winning numbers are 7 30 47 18 35 37 12                   |
)");
  session.Press({"ys"});
  // All six numbers of the game were entered; the 12 is not in it and adds nothing.
  ExpectRows(session, 23, R"(
                       7  18  30  35  37  47        6 Matches                   |
)");
  // The key holds 15 characters, each Enter counted as one. The first five numbers and their
  // Enters take 14, so only the 3 of 37 still fits.
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r30\r47\r18\r35\r3");
}

// Past the 20th slot the rest of an entry is dropped and the list ends.
TEST(EnterWinningNumbers, AnEntryOfMoreNumbersThanSlotsFillsThemAndEnds) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  std::string entry;
  for (int n = 1; n <= 22; ++n) entry += std::to_string(n) + " ";
  // The single 1 takes the first slot and leaves 19 for the 22 numbers that follow, so 1 to 19 are
  // kept and 20, 21 and 22 are dropped. No empty entry follows, because the full list ends by
  // itself.
  session.Press({"cref.dta", Enter, "1", Enter, entry, Enter});
  EXPECT_EQ(RunState.winningCount, 20);
  // The last slot holds 19 and not 20, since the first entry moved each number on by one slot.
  EXPECT_EQ(RunState.winningNumbers[20], "19");
  EXPECT_EQ(RunState.winningNumbers[21], "");
  ExpectRows(session, 11, R"(
                  The winning numbers are 1 1 2 3 4 5 6 7 8 9                   |
                                     10 11 12 13 14 15 16 17 18 19              |
                             Is this correct [Y/N]?                             |
)");
}

// Eleven is the shortest list that needs the second line.
TEST(EnterWinningNumbers, AnEleventhNumberGoesOnTheSecondLine) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Press(CheckKeys("ref.dta", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  // The second line carries 22 blanks of its own before its numbers. With " 11" it is 25
  // characters long, so centring adds 27 blanks and the number starts in column 51.
  ExpectRows(session, 20, R"(
                  The winning numbers are 1 2 3 4 5 6 7 8 9 10                  |
                                                  11                            |
)");
}

// A check leaves its winning numbers on F10, and the next check can have them typed in from there.
// The text is cut at 15 characters, so the last number may arrive incomplete and must be finished
// by hand.
TEST(CheckForWinners, F10EntersTheFirstFifteenCharactersInTheNextCheck) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Press(CheckKeys("ref.dta", {"7", "12", "33", "41", "45", "49"}));
  ExpectRows(session, 15, R"(
                    The winning numbers are 7 12 33 41 45 49                    |
)");
  session.Press({"ys"});
  // The six numbers with an Enter between them make 16 characters; the cut takes the 9 of 49.
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r12\r33\r41\r45\r4");
  session.Press({"x"});
  session.Press({"cref.dta", Enter});
  session.Press({F10});
  // The five Enters in the text complete five entries. The 4 has none after it and waits in the
  // sixth.
  ExpectRows(session, 7, R"(
                    1 : 7                                                       |
                    2 : 12                                                      |
                    3 : 33                                                      |
                    4 : 41                                                      |
                    5 : 45                                                      |
                    6 : 4^                                                      |
)");
  // The 9 makes the waiting 4 into 49, the first Enter takes it and the second ends the list.
  session.Press({"9", Enter, Enter});
  EXPECT_EQ(RunState.winningCount, 6);
  EXPECT_EQ(RunState.winningNumbers[6], "49");
}

// Runs the same check first on the screen and then on the printer, and compares the two line by
// line. A key pressed during the output pauses the listing on the screen but must not hold up the
// printed one.
TEST(CheckForWinners, ThePrinterGetsTheHeaderTheScreenShows) {
  Session session;
  const std::string other = "   1   7  19  20  33  40";
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame, other}));
  // Stops before the choice of screen or printer, so both runs can share it.
  const Keys keys = CheckKeys("ref.dta", {"7", "12", "20", "33"}) + Keys{"y"};
  // On the screen a key pauses the listing after the current line.
  session.Press(keys);
  // Set up before the "s" that starts the listing, so the key arrives while lines are being
  // written.
  session.PressDuringOutput({"k"});
  session.Press({"s"});
  ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
  // The first game is on the last row written and the second has not come yet, so the pause took
  // effect between the two.
  ExpectRows(session, 24, R"(
                      12   7  33  41   2  49        3 Matches                   |
)");
  // Ends the pause, and the listing runs on to its closing prompt.
  session.Press({"x"});
  ExpectRows(session, 25, R"(
                    Press any key to return to opening menu.                    |
)");
  // With two games the listing fills these ten rows, from the heading to the blank row above the
  // closing prompt. They are kept now because the second run writes over the screen.
  std::vector<std::string> screenRows;
  for (int row = 15; row <= 24; ++row) screenRows.push_back(session.Row(row));
  session.Press({"x"});

  // The first run's pauses made sounds too; without this they would be counted with the printer's.
  session.Host().TakeSounds();
  session.Press(keys);
  session.PressDuringOutput({"k"});
  session.Press({"p"});
  // The prompt and the pause are on the screen; the key did not pause the printer.
  ExpectRows(session, 10, R"(
                      Printing your numbers. Please wait.                       |
)");
  ExpectRows(session, 25, R"(
                    Press any key to return to opening menu.                    |
)");
  ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
  // One pause only, the closing one: the key pressed during the printing caused none.
  EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
  // The job was handed over and finished before the closing prompt.
  ASSERT_EQ(session.Host().PrintJobs().size(), 1u);
  session.Press({"x"});
  const std::string job = session.Host().PrintJobs()[0];
  // The 29 + 22 blanks are the empty second line of numbers: its own 22 blanks, and the 29 that
  // centre them in 80 columns. Both games score 3, the second one with 7, 20 and 33.
  EXPECT_EQ(job, ListingHeading("6", "49") + "\r\n" + "\r\n" +
                     CentreText("The winning numbers are 7 12 20 33") + "\r\n" +
                     std::string(29 + 22, ' ') + "\r\n" + " \r\n" +
                     CentreText("Checking for winners in ref.dta") + "\r\n" + "\r\n" +
                     MatchLine(kReferenceGame, 3) + "\r\n" + MatchLine(other, 3) + "\r\n" + "\r\n");
  const std::vector<std::string> lines = JobLines(job);
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(lines.size(), screenRows.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(RowOf(lines[i]), screenRows[i]) << i;
  }
}

// With no games saved, the header is followed directly by the blank row and the closing prompt,
// and no match line is written.
TEST(CheckForWinners, AHeadingOnlyFileGivesTheHeaderAndTheClosingPrompt) {
  Session session;
  WriteFile(session.Directory() / "none.dta", SavedFile(49, 6, {}));
  session.Press(CheckKeys("none.dta", {"7"}) + Keys{"ys"});
  ExpectRows(session, 17, R"(
                                  Pick 6 of 49                                  |
                                                                                |
                           The winning numbers are 7                            |
                                                                                |
                                                                                |
                        Checking for winners in none.dta                        |
                                                                                |
                                                                                |
                    Press any key to return to opening menu.                    |
)");
}

// "Checking for winners in " is 24 characters long, so a name of 56 brings the line to exactly 80,
// the most that CentreText takes.
TEST(CheckForWinners, ALongestNameFillsTheCheckingLine) {
  Session session;
  const std::string name(56, 'n');
  WriteFile(session.Directory() / name, SavedFile(49, 6, {}));
  session.Press(CheckKeys(name, {}));
  session.Press({"ys"});
  // The full row must not cost an extra one: the line stands on row 22, as it does for the short
  // name in the test before, with a blank row under it.
  ExpectRows(session, 22, R"(
Checking for winners in nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn|
                                                                                |
)");
}

}  // namespace

// Numbers long enough to pass 80 columns: the line is written from column 1
// and wraps, at the question and in the listing.
TEST(EnterWinningNumbers, ALineOfNumbersLongerThanARowWraps) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  std::vector<std::string> numbers;
  std::string line = "The winning numbers are";
  for (int n = 10000; n < 10010; ++n) {
    numbers.push_back(std::to_string(n));
    line += " " + numbers.back();
  }
  // The opening words take 23 characters and each of the ten numbers 6 with its blank: 23 + 60 =
  // 83, three more than a row holds.
  ASSERT_EQ(line.size(), 83u);
  session.Press(CheckKeys("ref.dta", numbers));
  // Checks first that the program is still running, as the rows would mean nothing after it had
  // left.
  ASSERT_FALSE(session.Left());
  // The three characters past column 80, "009", stand at the start of the next row.
  ExpectRows(session, 17, R"(
                    11 :                                                        |
                                                                                |
The winning numbers are 10000 10001 10002 10003 10004 10005 10006 10007 10008 10|
009                                                                             |
                                                                                |
                             Is this correct [Y/N]?                             |
)");
  session.Press({"ys"});
  ASSERT_FALSE(session.Left());
  // The wrapped line takes one row more, so the heading is on row 15 here, where the reference
  // check with its single game has it on row 16.
  ExpectRows(session, 15, R"(
                                  Pick 6 of 49                                  |
                                                                                |
The winning numbers are 10000 10001 10002 10003 10004 10005 10006 10007 10008 10|
009                                                                             |
                                                                                |
                                                                                |
                        Checking for winners in ref.dta                         |
                                                                                |
                      12   7  33  41   2  49        0 Matches                   |
                                                                                |
                    Press any key to return to opening menu.                    |
)");
}
