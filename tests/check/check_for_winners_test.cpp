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
using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const std::string kBlankRow(80, ' ');
const std::string kClosingPrompt = RowOf(CentreText("Press any key to return to opening menu."));
const std::vector<Sound> kPauseTones{{1440, 2}, {1180, 2}};

// The match line of a game, as the check centres it.
std::string MatchLine(const std::string& game, int matches) {
  return CentreText(" " + game + " " + std::string(6, ' ') + " " + std::to_string(matches) +
                    " Matches");
}

// "c", the file's name, the winning numbers each with Enter, and the Enter
// that ends the list.
std::string CheckKeys(const std::string& file, const std::vector<std::string>& numbers) {
  std::string keys = "c" + file + "\r";
  for (const std::string& number : numbers) keys += number + "\r";
  return keys + "\r";
}

TEST(EnterWinningNumbers, TheReferenceCheckOnTheScreen) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Type("cref.dta\r");
  EXPECT_EQ(session.Row(3), RowOf(CentreText("ref.dta is open.")));
  EXPECT_EQ(session.Row(5),
            RowOf(std::string(7, ' ') +
                  "Enter the winning numbers, one at a time. Press <ENTER> when done."));
  EXPECT_EQ(session.Row(7), RowOf(std::string(19, ' ') + " 1 : "));
  session.Type("7\r12\r20\r33\r\r");
  EXPECT_EQ(session.Row(10), RowOf(std::string(19, ' ') + " 4 : 33"));
  EXPECT_EQ(session.Row(11), RowOf(std::string(19, ' ') + " 5 : "));
  EXPECT_EQ(session.Row(12), kBlankRow);
  EXPECT_EQ(session.Row(13), RowOf(CentreText("The winning numbers are 7 12 20 33")));
  EXPECT_EQ(session.Row(14), kBlankRow);
  EXPECT_EQ(session.Row(15), RowOf(std::string(29, ' ') + "Is this correct [Y/N]?"));
  EXPECT_EQ(RunState.winningCount, 4);
  EXPECT_EQ(RunState.winningNumbers[5], "");
  session.Type("x3");  // neither yes nor no: asked again silently
  EXPECT_EQ(session.Row(15), RowOf(std::string(29, ' ') + "Is this correct [Y/N]?"));
  session.Host().TakeSounds();
  session.Type("Ys");
  const std::vector<std::string> expected{
      RowOf(ListingHeading("6", "49")),
      kBlankRow,
      RowOf(CentreText("The winning numbers are 7 12 20 33")),
      kBlankRow,  // the second numbers line: 51 blanks
      kBlankRow,  // the row holding one blank
      RowOf(CentreText("Checking for winners in ref.dta")),
      kBlankRow,
      RowOf(std::string(19, ' ') + "   12   7  33  41   2  49" + std::string(8, ' ') + "3 Matches"),
      kBlankRow,
      kClosingPrompt};
  for (int row = 16; row <= 25; ++row) {
    EXPECT_EQ(session.Row(row), expected[static_cast<std::size_t>(row - 16)]) << row;
  }
  EXPECT_EQ(session.Row(1).substr(67), "PAUSE ACTIVE ");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  session.Type("x");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_FALSE(RunState.inputChannel.IsOpen());
}

TEST(CheckForWinners, CountsEachEntryBetweenBlanks) {
  struct Case {
    std::vector<std::string> numbers;
    std::string game;
    int matches;
  };
  for (const Case& c : {
           Case{{"7", "12", "20", "33"}, kReferenceGame, 3},
           Case{{"1", "2"}, "  12  21  31  42", 0},  // neither inside 12 nor 21
           Case{{"07"}, "   7  17  70", 0},          // compared as typed
           Case{{"7", "7"}, "   7  17  70", 2},      // an entry twice counts twice
           Case{{}, kReferenceGame, 0},              // no winning numbers at all
           Case{{"49", "12"}, kReferenceGame, 2},    // the first and the last field
       }) {
    Session session;
    WriteFile(session.Directory() / "f.dta", SavedFile(49, 6, {c.game, c.game}));
    session.Type(CheckKeys("f.dta", c.numbers) + "ys");
    EXPECT_EQ(session.Row(22), RowOf(MatchLine(c.game, c.matches))) << c.game;
    EXPECT_EQ(session.Row(23), RowOf(MatchLine(c.game, c.matches))) << c.game;
  }
}

TEST(EnterWinningNumbers, NoClearsThePageAndTakesTheNumbersAgain) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Type(CheckKeys("ref.dta", {"5", "6"}) + "N");
  EXPECT_EQ(session.Row(1),
            RowOf(std::string(7, ' ') +
                  "Enter the winning numbers, one at a time. Press <ENTER> when done."));
  EXPECT_EQ(session.Row(2), kBlankRow);
  EXPECT_EQ(session.Row(3), RowOf(std::string(19, ' ') + " 1 : "));
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(session.Row(row), kBlankRow) << row;
  session.Type("12\r\r");
  EXPECT_EQ(session.Row(6), RowOf(CentreText("The winning numbers are 12")));
  EXPECT_EQ(RunState.winningCount, 1);
  // The file was kept open: the check goes on with it.
  session.Type("ys");
  EXPECT_EQ(session.Row(23), RowOf(MatchLine(kReferenceGame, 1)));
}

TEST(EnterWinningNumbers, TheListEndsByItselfAfterTwentyNumbers) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  std::string keys = "cref.dta\r";
  for (int n = 1; n <= 20; ++n) keys += std::to_string(n) + "\r";
  session.Type(keys);
  EXPECT_EQ(RunState.winningCount, 20);
  EXPECT_EQ(RunState.winningNumbers[21], "");
  EXPECT_EQ(session.Row(21), RowOf(CentreText("The winning numbers are 1 2 3 4 5 6 7 8 9 10")));
  EXPECT_EQ(session.Row(22),
            RowOf(CentreText(std::string(22, ' ') + " 11 12 13 14 15 16 17 18 19 20")));
  EXPECT_EQ(session.Row(23), RowOf(std::string(29, ' ') + "Is this correct [Y/N]?"));
  session.Type("ys");
  EXPECT_EQ(session.Row(23), RowOf(MatchLine(kReferenceGame, 3)));
}

TEST(EnterWinningNumbers, AnEleventhNumberGoesOnTheSecondLine) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Type(CheckKeys("ref.dta", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(session.Row(20), RowOf(CentreText("The winning numbers are 1 2 3 4 5 6 7 8 9 10")));
  EXPECT_EQ(session.Row(21), RowOf(CentreText(std::string(22, ' ') + " 11")));
}

TEST(CheckForWinners, F10EntersTheFirstFifteenCharactersInTheNextCheck) {
  Session session;
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame}));
  session.Type(CheckKeys("ref.dta", {"7", "12", "33", "41", "45", "49"}));
  EXPECT_EQ(session.Row(15),
            RowOf(std::string(20, ' ') + "The winning numbers are 7 12 33 41 45 49"));
  session.Type("ys");
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r12\r33\r41\r45\r4");
  session.Type("x");
  session.Type("cref.dta\r");
  session.Press({ExtendedKey(68)});
  const std::vector<std::string> entered{"7", "12", "33", "41", "45"};
  for (std::size_t i = 0; i < entered.size(); ++i) {
    EXPECT_EQ(session.Row(7 + static_cast<int>(i)),
              RowOf(std::string(19, ' ') + " " + std::to_string(i + 1) + " : " + entered[i]));
  }
  EXPECT_EQ(session.Row(12), RowOf(std::string(19, ' ') + " 6 : 4"));
  EXPECT_EQ(session.Cursor(), (platform::Position{12, 26}));
  session.Type("9\r\r");
  EXPECT_EQ(RunState.winningCount, 6);
  EXPECT_EQ(RunState.winningNumbers[6], "49");
}

TEST(CheckForWinners, ThePrinterGetsTheHeaderTheScreenShows) {
  Session session;
  const std::string other = "   1   7  19  20  33  40";
  WriteFile(session.Directory() / "ref.dta", SavedFile(49, 6, {kReferenceGame, other}));
  const std::string keys = CheckKeys("ref.dta", {"7", "12", "20", "33"}) + "y";
  // On the screen a key pauses the listing after the current line.
  session.Type(keys);
  session.PressDuringOutput({Key("k")});
  session.Type("s");
  EXPECT_EQ(session.Row(1).substr(67, 12), "PAUSE ACTIVE");
  EXPECT_EQ(session.Row(24), RowOf(MatchLine(kReferenceGame, 3)));
  session.Type("x");
  EXPECT_EQ(session.Row(25), kClosingPrompt);
  std::vector<std::string> screenRows;
  for (int row = 15; row <= 24; ++row) screenRows.push_back(session.Row(row));
  session.Type("x");

  session.Host().TakeSounds();
  session.Type(keys);
  session.PressDuringOutput({Key("k")});
  session.Type("p");
  // The prompt and the pause are on the screen; the key did not pause the printer.
  EXPECT_EQ(Trimmed(session.Row(10)), CentreText("Printing your numbers. Please wait."));
  EXPECT_EQ(session.Row(25), kClosingPrompt);
  EXPECT_EQ(session.Row(1).substr(67, 12), "PAUSE ACTIVE");
  EXPECT_EQ(session.Host().TakeSounds(), kPauseTones);
  // The job was handed over and finished before the closing prompt.
  ASSERT_EQ(session.Host().PrintJobs().size(), 1u);
  session.Type("x");
  const std::string job = session.Host().PrintJobs()[0];
  EXPECT_EQ(job, ListingHeading("6", "49") + "\r\n" + "\r\n" +
                     CentreText("The winning numbers are 7 12 20 33") + "\r\n" +
                     std::string(29 + 22, ' ') + "\r\n" + " \r\n" +
                     CentreText("Checking for winners in ref.dta") + "\r\n" + "\r\n" +
                     MatchLine(kReferenceGame, 3) + "\r\n" + MatchLine(other, 3) + "\r\n" + "\r\n");
  const std::vector<std::string> lines = JobLines(job);
  ASSERT_EQ(lines.size(), screenRows.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(RowOf(lines[i]), screenRows[i]) << i;
  }
}

TEST(CheckForWinners, AHeadingOnlyFileGivesTheHeaderAndTheClosingPrompt) {
  Session session;
  WriteFile(session.Directory() / "none.dta", SavedFile(49, 6, {}));
  session.Type(CheckKeys("none.dta", {"7"}) + "ys");
  EXPECT_EQ(session.Row(17), RowOf(ListingHeading("6", "49")));
  EXPECT_EQ(session.Row(19), RowOf(CentreText("The winning numbers are 7")));
  EXPECT_EQ(session.Row(22), RowOf(CentreText("Checking for winners in none.dta")));
  for (int row : {18, 20, 21, 23, 24}) EXPECT_EQ(session.Row(row), kBlankRow) << row;
  EXPECT_EQ(session.Row(25), kClosingPrompt);
}

TEST(CheckForWinners, ALongestNameFillsTheCheckingLine) {
  Session session;
  const std::string name(56, 'n');
  WriteFile(session.Directory() / name, SavedFile(49, 6, {}));
  session.Type(CheckKeys(name, {}));
  session.Type("ys");
  EXPECT_EQ(session.Row(22), "Checking for winners in " + name);
  EXPECT_EQ(session.Row(23), kBlankRow);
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
  ASSERT_EQ(line.size(), 83u);
  const auto expectWrapped = [&](const char* where) {
    int row = 1;
    while (row < 25 && session.Row(row).rfind("The winning numbers are", 0) != 0) ++row;
    EXPECT_EQ(session.Row(row), line.substr(0, 80)) << where << "\n" << session.ScreenText();
    EXPECT_EQ(session.Row(row + 1).substr(0, 3), line.substr(80)) << where;
  };
  session.Type(CheckKeys("ref.dta", numbers));
  ASSERT_FALSE(session.Left());
  expectWrapped("question");
  EXPECT_NE(session.ScreenText().find("Is this correct [Y/N]?"), std::string::npos);
  session.Type("ys");
  ASSERT_FALSE(session.Left());
  expectWrapped("listing");
  EXPECT_EQ(session.Row(25), kClosingPrompt);
}
