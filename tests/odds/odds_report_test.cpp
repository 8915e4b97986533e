// SPDX-License-Identifier: MIT
#include "odds/odds_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "game/game_setup.h"
#include "support/session.h"

namespace {

using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::F1;
using testing_support::Session;

// The answers ShowOdds needs, in the order highest, lowest, picked, repeats. The pool is highest -
// lowest + 1, so {10, 0, 3, 1} plays from 11 numbers.
struct Game {
  float highest;
  float lowest;
  float pickCount;
  float allowRepeats;
};

// The setup dialogue's part around the report: the game, the report, a key.
std::function<void()> Odds(const Game& game) {
  // The game is captured by value because the function runs later, inside the session, when the
  // reference passed to Odds may no longer be valid.
  return [game] {
    console::ClearPage();
    game::GameSetup.highest = game.highest;
    game::GameSetup.lowest = game.lowest;
    game::GameSetup.pickCount = game.pickCount;
    game::GameSetup.allowRepeats = game.allowRepeats;
    odds::ShowOdds();
    // Waiting for a key keeps the finished report on the screen while the test reads it.
    console::GetKey();
  };
}

// Fills the other two dialogue slots, so that only the report writes to the screen.
void Idle() {}

// Starts a session whose first dialogue is the report for this game. The session still opens on
// its start screen, so tests press g before they answer the questions.
Session StartWith(const Game& game) {
  return Session({.pages = 2, .dialogues = shell::Dialogues{Odds(game), Idle, Idle}});
}

// The question is 59 characters long with its final space, so the answer is echoed in column 60.
// Key and pause notice then fill the row: 59 + 1 + 20 = 80.
const std::string kOrderQuestion = "Does the order in which the numbers are drawn count [Y/N]? ";
// The pause notice at the end of row 1.
const std::string kPauseNotice = std::string(7, ' ') + "PAUSE ACTIVE ";
// Expected rows are 80 characters followed by a bar that marks the right edge.
const std::string kBlankRow = std::string(80, ' ') + "|";
const char* const kBadSetup = R"(
***ERROR: Bad Setup parameters. Press any key to start again.                   |
)";

// The keys for the two questions and the screen they must give. An upper-case orderKey is echoed
// in lower case, so N appears as n in rows.
struct ReportCase {
  const char* what;
  Game game;
  const char* numbersDrawn;
  const char* orderKey;
  const char* rows;  // from row 1
};

// Each figure is the count for the game divided by the count for the drawn numbers, then halved.
// For 6 of 49 with 7 drawn, 13,983,816 / 7 / 2 = 998,844, worded as approximate. Where the number
// correct equals the number drawn, the count stands undivided and the line begins with "The": 5
// correct in order with 5 drawn gives 49 x 48 x 47 x 46 x 45 = 228,826,080. The lines below the
// top prize run from one less than the numbers picked down to 1, so a game of one number has none.
const ReportCase kReports[] = {
    {"6 of 49, 6 drawn",
     {49, 1, 6, 0},
     "6",
     "n",
     R"(
How many numbers are actually drawn? 6                                          |
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
    The odds of winning the top prize with a single game are 1 in 13,983,816    |
                                                                                |
                Approximate odds of getting 5 correct are 1 in 158,907          |
                Approximate odds of getting 4 correct are 1 in 7,063            |
                Approximate odds of getting 3 correct are 1 in 461              |
                Approximate odds of getting 2 correct are 1 in 39               |
                Approximate odds of getting 1 correct are 1 in 4                |
                                                                                |
)"},
    {"6 of 49, 7 drawn",
     {49, 1, 6, 0},
     "7",
     "N",
     R"(
How many numbers are actually drawn? 7                                          |
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
 Approximate odds of winning the top prize with a single game are 1 in 998,844  |
                                                                                |
                Approximate odds of getting 5 correct are 1 in 45,402           |
                Approximate odds of getting 4 correct are 1 in 3,027            |
                Approximate odds of getting 3 correct are 1 in 263              |
                Approximate odds of getting 2 correct are 1 in 28               |
                Approximate odds of getting 1 correct are 1 in 4                |
                                                                                |
)"},
    // One drawn number short of the game still gives a drawn count when the
    // order counts; the top-prize line is exactly 80 characters.
    {"6 of 49 in order, 5 drawn",
     {49, 1, 6, 0},
     "5",
     "Y",
     R"(
How many numbers are actually drawn? 5                                          |
Does the order in which the numbers are drawn count [Y/N]? y                    |
                                                                                |
Approximate odds of winning the top prize with a single game are 1 in 41,951,448|
                                                                                |
                    The odds of getting 5 correct are 1 in 228,826,080          |
                Approximate odds of getting 4 correct are 1 in 21,188           |
                Approximate odds of getting 3 correct are 1 in 921              |
                Approximate odds of getting 2 correct are 1 in 59               |
                Approximate odds of getting 1 correct are 1 in 5                |
                                                                                |
)"},
    {"3 of 0 to 10 with repeats, 4 drawn",
     {10, 0, 3, 1},
     "4",
     "n",
     R"(
How many numbers are actually drawn? 4                                          |
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
    Approximate odds of winning the top prize with a single game are 1 in 7     |
                                                                                |
                Approximate odds of getting 2 correct are 1 in 3                |
                Approximate odds of getting 1 correct are 1 in 1                |
                                                                                |
)"},
    // With repeats each drawn pool, 12.3 + k - 1, is rounded to a float at
    // both steps; carried wider, it moves the figures from their seventh digit.
    {"10 of 999 with repeats, 12.3 drawn",
     {999, 1, 10, 1},
     "12.3",
     "n",
     R"(
How many numbers are actually drawn? 12.3                                       |
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
Approximate odds of winning the top prize with a single game are 1 in 3.359D+17 |
                                                                                |
                Approximate odds of getting 9 correct are 1 in                  |
                             7,098,118,955,728,502                              |
                Approximate odds of getting 8 correct are 1 in                  |
                              143,090,178,138,881                               |
                Approximate odds of getting 7 correct are 1 in 2,745,169,313,033|
                Approximate odds of getting 6 correct are 1 in 49,986,663,019   |
                Approximate odds of getting 5 correct are 1 in 861,323,936      |
                Approximate odds of getting 4 correct are 1 in 13,997,587       |
                Approximate odds of getting 3 correct are 1 in 213,736          |
                Approximate odds of getting 2 correct are 1 in 3,053            |
                Approximate odds of getting 1 correct are 1 in 41               |
                                                                                |
)"},
    {"1 of 49",
     {49, 1, 1, 0},
     "1",
     "n",
     R"(
How many numbers are actually drawn? 1                                          |
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
        The odds of winning the top prize with a single game are 1 in 49        |
                                                                                |
                                                                                |
)"},
};

TEST(OddsReport, WritesOneLineForEachCountOfCorrectNumbers) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.what);
    // A new session for each case gives it a fresh screen and cursor.
    Session session = StartWith(c.game);
    session.Press({"g", c.numbersDrawn, Enter, c.orderKey});
    ExpectRows(session, 1, c.rows);
    // The hidden cursor waits at the start of the blank row after the report.
    const auto rows = static_cast<int>(testing_support::BlockRows(c.rows).size());
    // The expected block starts at row 1 and ends with the blank row, so its row count is also
    // that row's number: 11 for the first case.
    EXPECT_EQ(session.Cursor(), (platform::Position{rows, 1}));
    // The counting steps use drawCount as their input, but the report must leave it at zero when
    // it is done.
    EXPECT_EQ(game::GameSetup.drawCount, 0);
    EXPECT_TRUE(session.Host().TakeSounds().empty());
  }
}

TEST(OddsReport, OtherKeysAtTheOrderQuestionAreIgnoredSilently) {
  Session session = StartWith({49, 1, 6, 0});
  // The 7, the space, Enter and F1 are tried as well as wrong letters, since the question accepts
  // only y and n in either case.
  session.Press({"g", "6", Enter, "x7Q ", Enter, F1});
  ExpectRows(session, 2, R"(
Does the order in which the numbers are drawn count [Y/N]?                      |
                                                                                |
                                                                                |
)");
  // Column 60 is just past the 59-character question: nothing was echoed and the cursor did not
  // move.
  EXPECT_EQ(session.Cursor(), (platform::Position{2, 60}));
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  // A valid key afterwards shows that the question was still waiting and that the ignored keys
  // left nothing behind to disturb the report.
  session.Press({"n"});
  ExpectRows(session, 2, R"(
Does the order in which the numbers are drawn count [Y/N]? n                    |
                                                                                |
    The odds of winning the top prize with a single game are 1 in 13,983,816    |
)");
}

// The whole screen of the setup dialogue, from its first question to the
// wheel question under the report.
TEST(OddsReport, SixOfFortyNineMatchesTheGoldenScreen) {
  // No dialogues are passed here, so the session runs its own setup. The text 16 answers two
  // questions: 1 as the lowest number, which takes a single key, and 6 as the count picked, which
  // Enter ends.
  Session session;
  session.Press({"g", "49", Enter, "16", Enter, "n", "y", "6", Enter, "n"});
  testing_support::ExpectGoldenScreen(session, "odds_report_6_of_49");
}

// Both questions answered, then the game cannot be drawn or counted: the setup message
// and, after a key, a fresh start.
TEST(OddsReport, AnImpossibleDrawIsTheBadSetupFailure) {
  struct ZeroCase {
    const char* what;
    Game game;
    const char* numbersDrawn;
    const char* orderKey;
  };
  // In most rows the drawn count becomes the divisor and is zero: 6 drawn numbers hold no group of
  // 7, and an empty answer means none drawn. In order, 4 drawn is two short of 6 and gives zero,
  // while 5 drawn, one short, still gives a report in kReports. In the 1e31 row, ten factors of
  // that size make about 1e310, more than a double can hold.
  const ZeroCase cases[] = {
      {"7 of 49, 6 drawn", {49, 1, 7, 0}, "6", "n"},
      {"6 of 49 in order, 4 drawn", {49, 1, 6, 0}, "4", "y"},
      {"nothing drawn", {49, 1, 6, 0}, "", "n"},
      {"6 of a pool of 5 (0 / 0)", {5, 1, 6, 0}, "3", "n"},
      // Counts beyond what the odds can hold are as impossible.
      {"10 of 80, 1e31 drawn", {80, 1, 10, 0}, "1e31", "n"},
      {"10 of 80, 3e38 drawn", {80, 1, 10, 0}, "3e38", "n"},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = StartWith(c.game);
    // Taken before any key is pressed, to be compared with the screen after the restart.
    const std::string startScreen = session.ScreenText();
    session.Press({"g", c.numbersDrawn, Enter, c.orderKey});
    // The failure must be handled inside the program. If the session had ended, the row checks
    // below would have no running screen to describe.
    ASSERT_FALSE(session.Left());
    // The message's line end scrolled the questions up by one row; the pause
    // notice stands at the end of row 1.
    ExpectRows(session, 1,
               std::string(kOrderQuestion) + c.orderKey + kPauseNotice + "|\n" + kBlankRow);
    // The message stands in the bottom row, far from the questions, which remain at the top.
    ExpectRows(session, 25, kBadSetup);
    session.Press({"x"});
    EXPECT_EQ(session.ScreenText(), startScreen);
    // Odds never sets maxGames, so the 100 comes from the program's own start and shows that the
    // restart set up the record again.
    EXPECT_EQ(game::GameSetup.maxGames, 100);
  }
}

// A count is never cut at column 80: a line it would pass is broken before
// the count. Rows from 4 on.
TEST(OddsReport, ALineWhoseCountWouldPassColumn80IsBrokenBeforeIt) {
  // There is no order key here because every case answers n.
  struct BreakCase {
    const char* what;
    Game game;
    const char* numbersDrawn;
    const char* rows;
  };
  // "Approximate" makes the top-prize text before the count 70 characters long, so a count of 11
  // or more breaks the line; 1,431,942,758 has 13. With "The" the text is 62 characters and 18
  // still fit. When a line breaks, "1 in" moves down with a top-prize count but stays on the upper
  // row for the lines below it. The compact form has at most ten characters, so 2.634D+21 needs no
  // break although it is a far larger number.
  const BreakCase cases[] = {
      // "The " and a 21-character count: 83 characters.
      {"the top prize of 6 of 999, 6 drawn", {999, 1, 6, 0}, "6", R"(
            The odds of winning the top prize with a single game are            |
                           1 in 1,359,964,259,197,551                           |
                                                                                |
                Approximate odds of getting 5 correct are 1 in 684,086,649,496  |
)"},
      // A fractional count drawn: the odds of 2.5 of 49 against 6 of 49.
      {"the top prize of 6 of 49, 2.5 drawn", {49, 1, 6, 0}, "2.5", R"(
        Approximate odds of winning the top prize with a single game are        |
                               1 in 1,431,942,758                               |
                                                                                |
                Approximate odds of getting 5 correct are 1 in 81,360,384       |
)"},
      // The count of 7 correct would end in column 85; that of 6 correct
      // ends in column 80 and stays.
      {"9 of 999, 9 drawn", {999, 1, 9, 0}, "9", R"(
    The odds of winning the top prize with a single game are 1 in 2.634D+21     |
                                                                                |
                Approximate odds of getting 8 correct are 1 in 1.329D+18        |
                Approximate odds of getting 7 correct are 1 in                  |
                             2,679,453,391,633,270                              |
                Approximate odds of getting 6 correct are 1 in 8,095,025,352,366|
                Approximate odds of getting 5 correct are 1 in 32,575,554,738   |
)"},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = StartWith(c.game);
    session.Press({"g", c.numbersDrawn, Enter, "n"});
    ASSERT_FALSE(session.Left());
    // Rows 1 to 3 hold the two questions and a blank row, so the top-prize line is always row 4.
    ExpectRows(session, 4, c.rows);
  }
}

// The whole screen of the setup dialogue for a game whose top-prize line is
// broken before its count.
TEST(OddsReport, SixOf999With7DrawnMatchesTheGoldenScreen) {
  Session session;
  // With 7 drawn the top-prize count is 1,359,964,259,197,551 / 7 / 2, about 97 trillion. Its 14
  // digits and 4 commas after the 70-character approximate text would need 88 columns, hence the
  // break.
  session.Press({"g", "999", Enter, "16", Enter, "n", "y", "7", Enter, "n"});
  testing_support::ExpectGoldenScreen(session, "odds_report_6_of_999_drawn_7");
}

}  // namespace
