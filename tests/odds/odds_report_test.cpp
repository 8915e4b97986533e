#include "odds/odds_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;

struct Game {
  float highest;
  float lowest;
  float pickCount;
  float allowRepeats;
};

Game game;

// The setup dialogue's part around the report: the game, the report, a key.
void OddsDialogue() {
  console::ClearPage();
  setup::GameSetup.highest = game.highest;
  setup::GameSetup.lowest = game.lowest;
  setup::GameSetup.pickCount = game.pickCount;
  setup::GameSetup.allowRepeats = game.allowRepeats;
  odds::ShowOdds();
  console::GetKey();
}

void Idle() {}

Session StartWith(const Game& chosen) {
  game = chosen;
  return Session({.pages = 2, .dialogues = shell::Dialogues{OddsDialogue, Idle, Idle}});
}

std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

std::string After(std::size_t blanks, const std::string& text) {
  return std::string(blanks, ' ') + text;
}

const std::string kOrderQuestion = "Does the order in which the numbers are drawn count [Y/N]? ";
const std::string kTopPrize = "odds of winning the top prize with a single game are 1 in ";

struct ReportCase {
  const char* what;
  Game game;
  const char* numbersDrawn;
  const char* orderKey;
  std::vector<std::string> rows;  // from row 1, without their trailing blanks
};

const ReportCase kReports[] = {
    {"6 of 49, 6 drawn",
     {49, 1, 6, 0},
     "6",
     "n",
     {"How many numbers are actually drawn? 6", kOrderQuestion + "n", "",
      After(4, "The " + kTopPrize + "13,983,816"), "",
      After(16, "Approximate odds of getting 5 correct are 1 in 158,907"),
      After(16, "Approximate odds of getting 4 correct are 1 in 7,063"),
      After(16, "Approximate odds of getting 3 correct are 1 in 461"),
      After(16, "Approximate odds of getting 2 correct are 1 in 39"),
      After(16, "Approximate odds of getting 1 correct are 1 in 4")}},
    {"6 of 49, 7 drawn",
     {49, 1, 6, 0},
     "7",
     "N",
     {"How many numbers are actually drawn? 7", kOrderQuestion + "n", "",
      After(1, "Approximate " + kTopPrize + "998,844"), "",
      After(16, "Approximate odds of getting 5 correct are 1 in 45,402"),
      After(16, "Approximate odds of getting 4 correct are 1 in 3,027"),
      After(16, "Approximate odds of getting 3 correct are 1 in 263"),
      After(16, "Approximate odds of getting 2 correct are 1 in 28"),
      After(16, "Approximate odds of getting 1 correct are 1 in 4")}},
    // One drawn number short of the game still gives a drawn count when the
    // order counts; the top-prize line is exactly 80 characters.
    {"6 of 49 in order, 5 drawn",
     {49, 1, 6, 0},
     "5",
     "Y",
     {"How many numbers are actually drawn? 5", kOrderQuestion + "y", "",
      "Approximate " + kTopPrize + "41,951,448", "",
      After(20, "The odds of getting 5 correct are 1 in 228,826,080"),
      After(16, "Approximate odds of getting 4 correct are 1 in 21,188"),
      After(16, "Approximate odds of getting 3 correct are 1 in 921"),
      After(16, "Approximate odds of getting 2 correct are 1 in 59"),
      After(16, "Approximate odds of getting 1 correct are 1 in 5")}},
    {"3 of 0 to 10 with repeats, 4 drawn",
     {10, 0, 3, 1},
     "4",
     "n",
     {"How many numbers are actually drawn? 4", kOrderQuestion + "n", "",
      After(4, "Approximate " + kTopPrize + "7"), "",
      After(16, "Approximate odds of getting 2 correct are 1 in 3"),
      After(16, "Approximate odds of getting 1 correct are 1 in 1")}},
    {"1 of 49",
     {49, 1, 1, 0},
     "1",
     "n",
     {"How many numbers are actually drawn? 1", kOrderQuestion + "n", "",
      After(8, "The " + kTopPrize + "49"), ""}},
};

TEST(OddsReport, WritesOneLineForEachCountOfCorrectNumbers) {
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.what);
    Session session = StartWith(c.game);
    session.Type("g");
    session.Type(std::string(c.numbersDrawn) + "\r");
    session.Type(c.orderKey);
    const int rows = static_cast<int>(c.rows.size());
    for (int row = 1; row <= rows; ++row) {
      EXPECT_EQ(session.Row(row), Padded(c.rows[static_cast<std::size_t>(row - 1)])) << row;
    }
    EXPECT_EQ(session.Row(rows + 1), Padded(""));
    EXPECT_EQ(session.Cursor(), (platform::Position{rows + 1, 1}));
    EXPECT_EQ(setup::GameSetup.drawCount, 0);
    EXPECT_TRUE(session.Host().TakeSounds().empty());
  }
}

TEST(OddsReport, OtherKeysAtTheOrderQuestionAreIgnoredSilently) {
  Session session = StartWith({49, 1, 6, 0});
  session.Type("g");
  session.Type("6\r");
  session.Press({Key("x"), Key("7"), Key("Q"), Key(" "), Key("\r"), ExtendedKey(59)});
  EXPECT_EQ(session.Row(2), Padded(kOrderQuestion));
  EXPECT_EQ(session.Cursor(), (platform::Position{2, 60}));
  EXPECT_EQ(session.Row(4), Padded(""));
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Type("n");
  EXPECT_EQ(session.Row(2), Padded(kOrderQuestion + "n"));
  EXPECT_EQ(session.Row(4), Padded(After(4, "The " + kTopPrize + "13,983,816")));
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
  const ZeroCase cases[] = {
      {"7 of 49, 6 drawn", {49, 1, 7, 0}, "6", "n"},
      {"6 of 49 in order, 4 drawn", {49, 1, 6, 0}, "4", "y"},
      {"nothing drawn", {49, 1, 6, 0}, "", "n"},
      {"6 of a pool of 5 (0 / 0)", {5, 1, 6, 0}, "3", "n"},
      // Counts beyond what the odds can hold are as impossible.
      {"10 of 80, 1e31 drawn", {80, 1, 10, 0}, "1e31", "n"},
      {"10 of 80, 3e38 drawn", {80, 1, 10, 0}, "3e38", "n"},
  };
  const std::string message = "***ERROR: Bad Setup parameters. Press any key to start again.";
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = StartWith(c.game);
    const std::string startScreen = session.ScreenText();
    session.Type("g");
    session.Type(std::string(c.numbersDrawn) + "\r");
    session.Type(c.orderKey);
    ASSERT_FALSE(session.Left());
    EXPECT_EQ(session.Row(25), Padded(message));
    // The message's line end scrolled the questions up by one row; the pause
    // notice stands at the end of row 1.
    EXPECT_EQ(session.Row(1).substr(0, 61), kOrderQuestion + c.orderKey + " ");
    EXPECT_EQ(session.Row(2), Padded(""));
    session.Type("x");
    EXPECT_EQ(session.ScreenText(), startScreen);
    EXPECT_EQ(setup::GameSetup.maxGames, 100);
  }
}

// Longer than a row, the top-prize line is written from column 1 and wraps.
TEST(OddsReport, ATopPrizeLineOver80CharactersWrapsFromColumnOne) {
  struct WrapCase {
    Game game;
    const char* numbersDrawn;
    std::string line;
  };
  const WrapCase cases[] = {
      // "The " and a 21-character count: 83 characters.
      {{999, 1, 6, 0}, "6", "The " + kTopPrize + "1,359,964,259,197,551"},
      // A fractional count drawn: the odds of 2.5 of 49 against 6 of 49.
      {{49, 1, 6, 0}, "2.5", "Approximate " + kTopPrize + "1,431,942,758"},
  };
  for (const WrapCase& c : cases) {
    Session session = StartWith(c.game);
    session.Type("g");
    session.Type(std::string(c.numbersDrawn) + "\r");
    session.Type("n");
    ASSERT_FALSE(session.Left()) << c.numbersDrawn;
    ASSERT_GT(c.line.size(), 80u);
    EXPECT_EQ(session.Row(4), c.line.substr(0, 80)) << session.ScreenText();
    EXPECT_EQ(session.Row(5), Padded(c.line.substr(80))) << session.ScreenText();
    EXPECT_EQ(session.Row(6), Padded(""));
    EXPECT_EQ(session.Row(7).substr(16, 26), "Approximate odds of gettin");
  }
}

}  // namespace
