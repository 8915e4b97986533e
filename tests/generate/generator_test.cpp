// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "game/game_setup.h"
#include "generate/random_source.h"
#include "support/file_bytes.h"
#include "support/session.h"

namespace {

using console::RunState;
using game::GameSetup;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::KeyPress;
using testing_support::Keys;
using testing_support::ReadFileBytes;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const std::string kDone = std::string(24, ' ') + "Done. Press any key to continue.";
// Ten blanks and 59 characters of menu make 69 columns. The caller adds eleven blanks, which fill
// the row to 80, and then the bar that ends it.
const std::string kResultsMenu =
    std::string(10, ' ') + "<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit";

// Reads whole numbers until the text ends or something else stands there, so "   5  20  40" gives
// 5, 20 and 40. Their order and any repeats are kept: callers put the result into a set to see
// whether a number came twice.
std::vector<int> Numbers(const std::string& game) {
  std::vector<int> numbers;
  std::istringstream in(game);
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

// Copies the games out of the program's own state, so that they can still be compared after later
// keys have changed it. Slot 0 is not read: games are kept from slot 1 on.
std::vector<std::string> Games() {
  std::vector<std::string> games;
  // gamesWanted is the bound, and a search that gives up lowers it to the games it made, so the
  // slots past them are not read. At 0 the result is empty.
  for (int i = 1; static_cast<float>(i) <= GameSetup.gamesWanted; ++i) {
    games.push_back(RunState.games[static_cast<std::size_t>(i)]);
  }
  return games;
}

// The listing shows a game without up to two of its leading blanks and then centred: "   5  20
// 40" loses two of its 12 characters first. Each blank is looked at before it goes, since a field
// such as " -12" has only one to give. The game is taken by value, so the caller's copy stays as
// saved. It must not be empty.
std::string Centred(std::string game) {
  for (int i = 0; i < 2 && game.front() == ' '; ++i) game.erase(0, 1);
  return console::CentreText(game);
}

// Games kept beside the tests, one a line.
std::vector<std::string> PinnedGames(const std::string& name) {
  // A file that cannot be opened gives no lines, so comparing the result with games that were made
  // fails. std::getline takes off only the line feed: the blanks before each number are part of
  // the comparison.
  std::ifstream in(std::filesystem::path(TIRVO_TEST_DATA) / "held_clock" / (name + ".txt"));
  std::vector<std::string> games;
  for (std::string game; std::getline(in, game);) games.push_back(game);
  return games;
}

// Counts the entries of /proc/self/fd, which Linux keeps for this process. The descriptor that
// reads the directory is itself among them, so the figure means something only against another one
// taken the same way.
int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

// Goes once through the whole path: setup, device question, listing, pause, results menu, save and
// quit. Ten games fill the rows exactly: the heading is on row 12, the games on rows 14 to 23 and
// the "Done" line on row 25.
TEST(Generator, TheTypicalRunListsFromTheBottomUpAndSavesTheFile) {
  Session session;
  // The setup keys are the highest number, the lowest, how many numbers a game has and whether a
  // number may repeat. The "n" after them declines key numbers, and 10 is how many games to make.
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "10", Enter});
  ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
  // Only S, s, P and p leave the question.
  session.Press({"x5", Enter});
  ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
  // The refused keys made no sound. Taking the sounds also empties the list, so the next check
  // sees only those that follow.
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Press({"s"});
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 10u);
  ExpectRows(session, 12, R"(
                                  Pick 6 of 49                                  |
                                                                                |
)");
  // Sets within a set, so that two games with the same numbers in another order count as one.
  std::set<std::set<int>> distinct;
  for (std::size_t i = 0; i < games.size(); ++i) {
    // Six numbers in fields of four columns.
    EXPECT_EQ(games[i].size(), 24u);
    // Rows count from 1. The heading and a blank row stand on 12 and 13, so game 0 of this vector
    // is on row 14.
    EXPECT_EQ(Trimmed(session.Row(14 + static_cast<int>(i))), Centred(games[i]));
    const std::vector<int> numbers = Numbers(games[i]);
    const std::set<int> set(numbers.begin(), numbers.end());
    // A repeated number would leave the set with fewer than six. A std::set is sorted, so its
    // first and last members are the lowest and the highest number of the game.
    EXPECT_EQ(set.size(), 6u) << games[i];
    EXPECT_GE(*set.begin(), 1);
    EXPECT_LE(*set.rbegin(), 49);
    distinct.insert(set);
  }
  EXPECT_EQ(distinct.size(), 10u);
  ExpectRows(session, 24, R"(
                                                                                |
                        Done. Press any key to continue.                        |
)");
  // The beep of the hint, then the two tones of the pause.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  session.Press({"x"});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  session.Press({"s"});
  ExpectRows(session, 10, R"(
                   Filename (Default TIRVO.DTA):^                               |
)");
  // Enter alone takes the default name that the question offers.
  session.Press({Enter});
  ExpectRows(session, 10, R"(
                   Saving your numbers to TIRVO.DTA. Please wait.               |
                                                                                |
                                Save completed.                                 |
)");
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  // The first line holds the highest number and the numbers a game, with a blank on either side of
  // each, the second starting in column 15. Each game follows in double quotes with all its
  // leading blanks, not as it is centred on the screen. Every line ends in a carriage return and a
  // line feed.
  std::string expected = " 49" + std::string(12, ' ') + "6 \r\n";
  for (const std::string& game : games) expected += '"' + game + "\"\r\n";
  EXPECT_EQ(ReadFileBytes(session.Directory() / "TIRVO.DTA"), expected);
  session.Press({"q"});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
}

TEST(Generator, ACountAboveTheCapIsLoweredWithAWarning) {
  Session session;
  // Three of five numbers make 5 * 4 * 3 / 6 = 10 games, so the 20 asked for are lowered to 10.
  session.Press(GameSetupKeys("5", '1', "3", 'n') + Keys{"n", "20", Enter});
  ExpectRows(session, 10, R"(
     ***Choice more than maximum possible. Will select 10 combinations.***      |
                                                                                |
                            Press a key to continue                             |
)");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  // The "x" is the key the warning waits for, and the "s" then answers the device question.
  session.Press({"xs"});
  std::set<std::set<int>> distinct;
  for (const std::string& game : Games()) {
    const std::vector<int> numbers = Numbers(game);
    distinct.insert(std::set<int>(numbers.begin(), numbers.end()));
  }
  // Still 10 after the listing: the search found every game there is and did not have to give up.
  EXPECT_EQ(GameSetup.gamesWanted, 10);
  EXPECT_EQ(distinct.size(), 10u);
}

// Both cases ask for all the games that exist, which makes the last ones the hardest to find: 10
// games of one number from 1 to 10, and 7 * 6 / 2 = 21 games of two from 1 to 7. A search that
// gave up early would lower gamesWanted and so shorten what Games() returns.
TEST(Generator, EdgeGames) {
  struct Case {
    Keys keys;
    std::size_t games;
  };
  for (const Case& c :
       {Case{GameSetupKeys("10", '1', "1", 'n') + Keys{"n", "10", Enter, "s"}, 10},
        Case{GameSetupKeys("7", '1', "2", 'n') + Keys{"n", "21", Enter, "s"}, 21}}) {
    Session session;
    session.Press(c.keys);
    const std::vector<std::string> games = Games();
    EXPECT_EQ(games.size(), c.games);
    EXPECT_EQ(std::set<std::string>(games.begin(), games.end()).size(), c.games);
  }
}

// A fractional highest number is taken as typed: its draws are whole
// numbers, which fit their fields.
TEST(Generator, AFractionalHighestDrawsTheWholeNumbersOfItsRange) {
  // The lowest number typed is 1 in each case. -12.5 lies below it, so there the draws go from -12
  // up to 1.
  struct Case {
    const char* highest;
    const char* heading;
    int lowestDrawn;
    int highestDrawn;
  };
  // In the heading a number brings its own place for the sign: a blank before 12.5, the minus
  // before -12.5. That is why "of" and "-12.5" stand together.
  const Case cases[] = {
      {"12.5", "Pick 6 of 12.5", 1, 12},
      {"99.5", "Pick 6 of 99.5", 1, 99},
      {"-12.5", "Pick 6 of-12.5", -12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highest);
    Session session;
    session.Press(GameSetupKeys(c.highest, '1', "6", 'n'));
    EXPECT_TRUE(session.Host().TakeSounds().empty());
    // The three values have exact binary forms, so comparing floats for equality is sound here.
    EXPECT_EQ(GameSetup.highest, std::stof(c.highest));
    session.Press({"n", "20", Enter, "s"});
    EXPECT_NE(session.ScreenText().find(c.heading), std::string::npos) << session.ScreenText();
    ASSERT_EQ(Games().size(), 20u);
    for (const std::string& game : Games()) {
      // Six fields of four columns, even though the highest number has a fraction or a minus: only
      // whole numbers are printed in the games.
      EXPECT_EQ(game.size(), 24u) << game;
      for (const int number : Numbers(game)) {
        EXPECT_GE(number, c.lowestDrawn) << game;
        EXPECT_LE(number, c.highestDrawn) << game;
      }
    }
  }
}

// 3.5 draws 1 to 3, three games of two, while the count of 3.5 allows more:
// the fourth is searched for until the search gives up.
TEST(Generator, AFractionalRangeCanPromiseMoreGamesThanItHolds) {
  // No key for a warning stands between the 4 and the "s", because 4 is below the count and is
  // accepted as typed.
  Session session;
  session.Press(GameSetupKeys("3.5", '1', "2", 'n') + Keys{"n", "4", Enter, "s"});
  // The usual count for two numbers, n * (n - 1) / 2, taken with the fraction left in: 3.5 * 2.5 /
  // 2 = 4.375.
  EXPECT_EQ(GameSetup.maxGames, 3.5F * 2.5F / 2);
  // The 4 typed has become the 3 games made. Games() depends on this, as it reads up to
  // gamesWanted.
  EXPECT_EQ(GameSetup.gamesWanted, 3);
  // Three games and the line about the search move the heading to row 18: the games take rows 20
  // to 22, the message row 23 and "Done" row 25.
  ExpectRows(session, 18, R"(
                                  Pick 2 of 3.5                                 |
                                                                                |
)");
  std::set<std::set<int>> distinct;
  for (const std::string& game : Games()) {
    const std::vector<int> numbers = Numbers(game);
    distinct.insert(std::set<int>(numbers.begin(), numbers.end()));
  }
  EXPECT_EQ(distinct, (std::set<std::set<int>>{{1, 2}, {1, 3}, {2, 3}}));
  ExpectRows(session, 23, R"(
                    No other different game could be found.                     |
                                                                                |
                        Done. Press any key to continue.                        |
)");
}

TEST(Generator, HighestEqualToLowestWithoutRepeatsMakesNoGame) {
  Session session;
  // The range is the single number 1, and two different numbers cannot be taken from it, so the
  // count is 0 and any request is above it.
  session.Press(GameSetupKeys("1", '1', "2", 'n') + Keys{"n", "3", Enter});
  EXPECT_EQ(GameSetup.maxGames, 0);
  ExpectRows(session, 10, R"(
      ***Choice more than maximum possible. Will select 0 combinations.***      |
)");
  session.Press({"xs"});
  // With no game the listing still runs to its end and waits at the "Done" line.
  EXPECT_TRUE(Games().empty());
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

TEST(Generator, RepeatsAllowedMayRepeatANumber) {
  Session session;
  // The same range of one number as in the test above, but with repeats allowed it holds one game,
  // 1 twice. Asking for five must end with that one.
  session.Press(GameSetupKeys("1", '1', "2", 'y') + Keys{"n", "5", Enter, "xs"});
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_EQ(Games()[0], "   1   1");
}

// The "y" asks for key numbers. Its "3" says how many and needs no Enter, then come 5, 20 and 40.
// The 30 is the number of games.
TEST(Generator, KeyNumbersComeFirstAndAreNotDrawnAgain) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') +
                Keys{"y", "3", "5", Enter, "20", Enter, "40", Enter, "30", Enter, "s"});
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 30u);
  for (const std::string& game : games) {
    // Three fields of four columns: the key numbers stand in front, in the order typed, and the
    // three drawn numbers after them.
    EXPECT_EQ(game.substr(0, 12), "   5  20  40");
    const std::vector<int> numbers = Numbers(game);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 5), 1) << game;
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 20), 1) << game;
  }
}

TEST(Generator, AnExhaustedSearchWithRepeatsEndsWithFewerGames) {
  Session session;
  session.Press(GameSetupKeys("2", '1', "2", 'y') + Keys{"n", "3", Enter, "s"});
  // 1 and 2 with repeats make three games: 1 1, 1 2 and 2 2. The search may use up its time before
  // it has drawn each of them, so the test takes any number from one to three and expects the
  // message only when fewer than three were made.
  const std::size_t made = Games().size();
  EXPECT_GE(made, 1u);
  EXPECT_LE(made, 3u);
  if (made < 3) {
    ExpectRows(session, 23, R"(
                    No other different game could be found.                     |
)");
  }
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

TEST(Generator, EndNumbersComeUpHalfAsOftenAsTheOthers) {
  Session session;
  // Stops at the question for the number of games, which is where each round of the loop starts
  // and where its last keys lead back to.
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n"});
  // Fifty counters, so that a number from 1 to 49 is its own index; slot 0 stays unused.
  std::vector<int> counts(50, 0);
  for (int round = 0; round < 40; ++round) {
    // The "s" sends the listing to the screen and the "x" leaves its "Done" line for the results
    // menu. The games stay in RunState until the next generation, so they can be read after that.
    session.Press({"100", Enter, "sx"});
    for (const std::string& game : Games()) {
      for (int n : Numbers(game)) ++counts[static_cast<std::size_t>(n)];
    }
    // The "m" asks for more games and the "y" keeps the setup. An "n" there would ask for the
    // setup again.
    session.Press({"my"});
  }
  // 24,000 numbers: about 500 for each inner number, 250 for 1 and 49.
  double inner = 0;
  // The 47 numbers from 2 to 48 give the average that the two ends are measured against. With the
  // ends at half weight there are 48 shares, and 24,000 / 48 = 500.
  for (int n = 2; n <= 48; ++n) inner += counts[static_cast<std::size_t>(n)];
  inner /= 47;
  // By chance a count near 250 strays by about 16, which is some 0.03 of 500. The tolerance of
  // 0.15 is several times that, yet far from the ratio of 1 that an even draw would give.
  EXPECT_NEAR(counts[1] / inner, 0.5, 0.15);
  EXPECT_NEAR(counts[49] / inner, 0.5, 0.15);
}

TEST(ResultsMenu, NoGamesThenRepeatAndSave) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "0", Enter});
  // With no games wanted, neither the device question nor a "Done" line comes: the menu follows at
  // once.
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  // Digits and other letters do nothing.
  session.Press({"7xZ"});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  session.Press({"rs"});
  // The repeated listing of no games: heading on row 21, the rating on row 24 and the menu
  // directly below it. Unlike the first listing, a repeat does not stop at a "Done" line.
  ExpectRows(session, 21, R"(
                                  Pick 6 of 49                                  |
                                                                                |
)");
  ExpectRows(session, 23, R"(
                                                                                |
                              Computer's rating: 0                              |
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  // The first "s" chooses the save, the rest is the file name. With no games the file holds its
  // heading line alone.
  session.Press({"sgames.dta", Enter});
  EXPECT_EQ(ReadFileBytes(session.Directory() / "games.dta"),
            " 49" + std::string(12, ' ') + "6 \r\n");
}

TEST(ResultsMenu, RepeatToThePrinterAfterTheScreen) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter, "sx"});
  // "r" repeats the output, and the capital P shows that the device question takes either case.
  session.Press({"rP"});
  ExpectRows(session, 10, R"(
                      Printing your numbers. Please wait.                       |
)");
  session.Press({"q"});  // closing the listing hands the job to the spooler
  // Builds the paper listing by hand: heading, blank line, the games centred as on the screen,
  // blank line, rating. NumberText brings the blank between the colon and the number, so none is
  // written here.
  std::string expected = console::CentreText(" Pick 6 of 49") + "\r\n\r\n";
  for (const std::string& game : Games()) expected += Centred(game) + "\r\n";
  expected +=
      "\r\n" +
      console::CentreText("Computer's rating:" + console::NumberText(RunState.computerRating)) +
      "\r\n";
  // Exactly one job, since the first listing went to the screen.
  EXPECT_EQ(session.Host().PrintJobs(), (std::vector<std::string>{expected}));
}

TEST(Listing, AKeyPausesTheScreenButNotThePrinter) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter});
  // The key is set up before the "s", because the listing runs while that "s" is being handled. It
  // arrives during the output.
  session.PressDuringOutput({"k"});
  session.Press({"s"});
  // Paused after the first game, before the "Done" line.
  ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
  ExpectRows(session, 25, R"(
                                                                                |
)");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  // This key ends the pause only. The listing goes on to its "Done" line, which needs another.
  session.Press({"x"});
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
  session.Press({"xmy3", Enter});
  // Drops the sounds of the keys so far, so that the next check is about the printer listing
  // alone.
  session.Host().TakeSounds();
  session.PressDuringOutput({"k"});
  session.Press({"p"});
  // Only the two tones of the wait at the "Done" line: the {0, 0} beep that comes first with a
  // listing on the screen is missing, and so is a pause for the "k".
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{1440, 2}, {1180, 2}}));
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

TEST(SaveGames, SavingTwiceKeepsOnlyTheSecondSave) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "5", Enter, "sx", "sx.dta", Enter,
                                                          "my", "2", Enter, "sx", "sx.dta", Enter});
  // These are the two games of the second generation. The five saved first must be gone from the
  // file, so the second save has to replace it and not add to it.
  const std::vector<std::string> games = Games();
  std::string expected = " 49" + std::string(12, ' ') + "6 \r\n";
  for (const std::string& game : games) expected += '"' + game + "\"\r\n";
  EXPECT_EQ(ReadFileBytes(session.Directory() / "x.dta"), expected);
}

TEST(GenerateChoice, ManyRoundsLeaveTheStackAndTheFilesAsOneRoundDoes) {
  Session session;
  // Runs the first generation and one further round before measuring, so that the "my" path has
  // already been taken once when the reference values are read.
  session.Press(GameSetupKeys("49", '1', "6", 'n') +
                Keys{"n", "1", Enter, "sx", "my", "1", Enter, "sx"});
  // Where the stack stood at the deepest wait for a key. If each round called the next one from
  // inside itself, 10,000 rounds would move it.
  const std::uintptr_t deepest = session.Host().DeepestWait();
  // A file left open in each round would show here as thousands of extra descriptors.
  const int descriptors = OpenDescriptors();
  const Keys round = {"my", "1", Enter, "sx"};
  Keys rounds;
  for (int n = 0; n < 10000; ++n) rounds.insert(rounds.end(), round.begin(), round.end());
  session.Press(rounds);
  EXPECT_EQ(session.Host().DeepestWait(), deepest);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
}

TEST(Printing, ABreakKeyDuringAPrinterListingThrowsTheJobAway) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "5", Enter});
  session.PressDuringOutput({testing_support::Break});
  session.Press({"p"});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // The listing had already begun when the key came, yet no part of it may reach the spooler.
  EXPECT_TRUE(session.Host().PrintJobs().empty());
}

TEST(Generator, ANegativeHighestCannotMakeTheSearchEndless) {
  // -5 to 0 holds 15 games of four numbers, but the count says 35.
  Session session;
  // -5 to 0 are six numbers, and four of six make 15 games. 35 is what four of seven would make,
  // so the request passes without a warning and the search must end by itself after the 15th game.
  session.Press(GameSetupKeys("-5", '0', "4", 'n') + Keys{"n", "35", Enter, "s"});
  EXPECT_EQ(GameSetup.maxGames, 35);
  EXPECT_EQ(GameSetup.gamesWanted, 15);
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

TEST(Generator, AClockHeldForManyReadingsGivesTheGamesItAlwaysGave) {
  // A hundred readings a hundredth: a game of 6 of 49 comes back to a state
  // it had long before the reseed value changes, and 1 to 2 with repeats runs
  // out of games and searches until its time is up.
  struct Case {
    std::string name;
    Keys keys;
  };
  for (const Case& c :
       {Case{"six_of_49", GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "100", Enter, "s"}},
        Case{"one_to_two_with_repeats",
             GameSetupKeys("2", '1', "2", 'y') + Keys{"n", "3", Enter, "s"}}}) {
    SCOPED_TRACE(c.name);
    // The random source is shared by the whole test program, so what earlier tests drew would
    // change the games here. It is put back to its starting state before the session begins.
    generate::RandomSource = {};
    Session session;
    session.Host().HoldEachHundredth(100);
    session.Press(c.keys);
    // Compares the exact text and the order of the games, not just their numbers: any change in
    // how or when the random source is used shows up here.
    EXPECT_EQ(Games(), PinnedGames(c.name));
    ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
  }
}

TEST(Generator, ABreakKeyStopsALongSearchEvenAfterAnotherKey) {
  Session session;
  const std::string startScreen = session.ScreenText();
  // No game of eight different numbers exists in -5 to 1: the search runs
  // until its time is up, unless a break key stops it.
  session.Press(GameSetupKeys("-5", '1', "8", 'n') + Keys{"n", "1", Enter});
  // Two ordinary keys wait in front of the break key. The search must still notice the break and
  // not stop looking at the first key.
  session.PressDuringOutput({"ab", testing_support::Break});
  session.Press({"s"});
  EXPECT_EQ(session.ScreenText(), startScreen);
}

// A key pressed while the search for a game runs is the listing's pause key,
// taken then: the "Done" line still waits for a key of its own.
TEST(Generator, AKeyDuringTheSearchPausesTheScreenButNotThePrinter) {
  for (const char* device : {"s", "p"}) {
    SCOPED_TRACE(device);
    Session session;
    // No game of eight different numbers exists in -5 to 1.
    session.Press(GameSetupKeys("-5", '1', "8", 'n') + Keys{"n", "1", Enter});
    session.Host().TakeSounds();
    // Set up before the device is chosen, since the search starts as soon as it is.
    session.PressDuringOutput({"k"});
    session.Press({device});
    if (std::string(device) == "s") {
      // On the screen the "k" pauses: the beep of the listing comes first, then the two tones of
      // the pause. For the printer the key is taken as well but nothing stops.
      EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
      ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
      ExpectRows(session, 25, R"(
 1                                                                              |
)");
      session.Press({"x"});
      ExpectRows(session, 23, R"(
                    No other different game could be found.                     |
)");
    } else {
      // The job is already with the spooler while the "Done" line still waits. Asserted first,
      // because the next line reads its first element.
      ASSERT_EQ(session.Host().PrintJobs().size(), 1u);
      EXPECT_NE(session.Host().PrintJobs()[0].find("No other different game could be found."),
                std::string::npos);
    }
    ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
    ExpectRows(session, 1, R"(
                                                                   PAUSE ACTIVE |
)");
    // One key is enough on either device. Had the "k" been left waiting, it would have answered
    // the "Done" line before this.
    session.Press({"x"});
    ExpectRows(session, 25, kResultsMenu + "           |\n");
  }
}

TEST(ResultsMenu, TheRatingBelongsToTheLastGeneration) {
  Session session;
  // A hundred games of 6 of 49 share many numbers with earlier games.
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "100", Enter, "sx"});
  EXPECT_GT(RunState.computerRating, 0);
  // No games: the rating of the earlier generation is gone.
  session.Press({"my0", Enter, "rs"});
  // The rating is shown by the repeated listing, on the row above the menu.
  ExpectRows(session, 24, R"(
                              Computer's rating: 0                              |
)");
  // 1 to 6 with key numbers 2 and 5 leaves one drawn number a game: a kept
  // game's number was in no earlier game, and a rejected one is taken off
  // again without its key numbers, which were never counted.
  session.Press({"mn6", Enter, "13", Enter, "nny22", Enter, "5", Enter, "4", Enter, "sx"});
  // Beside 2 and 5 the third number can be 1, 3, 4 or 6, so four games are all there are. The 4
  // shows that the search found each of them and did not give up.
  EXPECT_EQ(GameSetup.gamesWanted, 4);
  EXPECT_EQ(RunState.computerRating, 0);
}

// PATH holds only a stand-in `lp` for the length of a test.
class StandInSpooler {
 public:
  // `script` becomes the body of a shell script named lp. PATH then holds that directory alone, so
  // the script has to name other programs by their full path, such as /bin/cat.
  StandInSpooler(const std::filesystem::path& directory, const std::string& script)
      : saved_(std::getenv("PATH")) {
    const std::filesystem::path lp = directory / "lp";
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it is made executable.
    std::ofstream(lp) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    setenv("PATH", directory.c_str(), 1);
  }
  // The tests declare this object after their session, so PATH is restored before the session is
  // torn down.
  ~StandInSpooler() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

TEST(Printing, ABreakKeyWhileTheSpoolerTakesItsTimeReturnsToTheMenu) {
  Session session;
  const std::filesystem::path spooler = session.Directory() / "bin";
  std::filesystem::create_directory(spooler);
  // The job is read, and then lp does not end.
  const StandInSpooler lp(spooler, "/bin/cat > /dev/null; exec /bin/sleep 600");
  session.Host().UseSystemSpooler();
  const std::string startScreen = session.ScreenText();
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "1", Enter, "p"});
  session.PressDuringOutput({testing_support::Break});
  session.Press({"xq"});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_FALSE(session.Left());
}

}  // namespace

namespace {

// Each spooler fails at the listing's end: its words on the bottom rows with
// a beep, wrapped at a blank and shortened only past two rows, the hint above
// them only where no default printer is set, and "Please wait." gone; after a
// key the results menu with the games, which a save then keeps.
TEST(Printing, AFailedJobIsSaidAtTheListingsEndAndTheGamesAreKept) {
  struct Case {
    const char* what;
    const char* script;  // a stand-in lp; the scripted spooler's words otherwise
    std::string words;
    const char* rows;  // rows 23 to 25
  };
  // The words share their rows with "Not printed: " in front and " Press any key." behind, 28
  // characters together. Two rows hold 160, so 150 characters of words come to 178 and are cut
  // after a whole word, with "..." in place of the rest. Words that end in a full stop do not get
  // a second one.
  const Case cases[] = {
      {"no default printer", nullptr, "lp: Error - No default destination.",
       R"(
To choose a default printer: lpoptions -d PRINTER                               |
                                                                                |
Not printed: lp: Error - No default destination. Press any key.                 |
)"},
      {"a default printer that is missing", nullptr,
       "lp: Error - /home/player/.cups/lpoptions file names default destination that does not "
       "exist.",
       R"(
                                                                                |
Not printed: lp: Error - /home/player/.cups/lpoptions file names default        |
destination that does not exist. Press any key.                                 |
)"},
      {"150 characters", nullptr,
       "lp: Error - Unable to connect to the printer office-laser2 at printers.example.org port "
       "631: the connection timed out after 30 seconds; it is retried.",
       R"(
                                                                                |
Not printed: lp: Error - Unable to connect to the printer office-laser2 at      |
printers.example.org port 631: the connection timed out after... Press any key. |
)"},
      {"no words", nullptr, "",
       R"(
                                                                                |
                                                                                |
Not printed: the print spooler refused the job. Press any key.                  |
)"},
      // Freed by the limit on the scripted clock.
      {"never ends", "/bin/cat > /dev/null; exec /bin/sleep 600", "",
       R"(
                                                                                |
                                                                                |
Not printed: lp did not finish within 15 seconds. Press any key.                |
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    const std::filesystem::path spooler = session.Directory() / "bin";
    std::filesystem::create_directory(spooler);
    const StandInSpooler lp(spooler, c.script ? c.script : "exit 1");
    if (c.script) {
      session.Host().UseSystemSpooler();
    } else {
      session.Host().FailPrinting(true, c.words);
    }
    session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter});
    // Leaves only the sounds from the "p" on for the check below.
    session.Host().TakeSounds();
    session.Press({"p"});
    ASSERT_FALSE(session.Left()) << c.what;
    ExpectRows(session, 23, c.rows);
    ExpectRows(session, 10, R"(
                                                                                |
)");
    // One beep and no tones: the message takes the place of the "Done" line and its wait.
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}})) << c.what;
    session.Press({"x"});
    ExpectRows(session, 23, R"(
                                                                                |
                                                                                |
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
    session.Press({"s", Enter});
    const std::string saved = ReadFileBytes(session.Directory() / "TIRVO.DTA");
    // Three games with a quote on either side of each make six. The failed job has cost none of
    // them.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '"'), 6) << c.what << saved;
  }
}

TEST(Printing, TheRefusedJobsMessageTakesAnyKey) {
  for (const KeyPress& key : testing_support::kKeysNoLetterNorDigit) {
    SCOPED_TRACE(testing_support::Name(key));
    // A new session for each key, so that a key which does nothing is seen as the message still
    // standing on row 25.
    Session session;
    session.Host().FailPrinting(true);
    session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter, "p"});
    ExpectRows(session, 25, R"(
Not printed: the print spooler refused the job. Press any key.                  |
)");
    session.Press({key});
    ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  }
}

// lp has read the whole listing and takes its time to finish: Ctrl+C then
// leaves it to print, which row 25 says before the menu comes back; a key or
// a second Ctrl+C goes on to the menu.
TEST(Printing, ABreakKeyAfterTheWholeListingWasHandedOverSaysItMayStillPrint) {
  for (const KeyPress& next : {KeyPress("x"), KeyPress(testing_support::Break)}) {
    Session session;
    const std::filesystem::path spooler = session.Directory() / "bin";
    std::filesystem::create_directory(spooler);
    const std::string d = session.Directory().string();
    // The script notes its process number, reads the job to its end and then lingers. `exec` turns
    // the shell itself into the sleep, so the number it noted stays the right one.
    const StandInSpooler lp(
        spooler, "echo $$ >'" + d + "/pid'; /bin/cat >'" + d + "/job'; exec /bin/sleep 5");
    session.Host().UseSystemSpooler();
    const std::string startScreen = session.ScreenText();
    session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "1", Enter});
    // Set up before the "p", because the wait for lp happens while that key is being handled.
    session.Host().PressWhileWaitingForDevice({testing_support::BreakKey()});
    session.Press({"p"});
    ExpectRows(session, 25, R"(
The listing was handed to lp and may still be printed. Press any key.           |
)");
    // Not killed: still about its job.
    const std::filesystem::path pidFile = session.Directory() / "pid";
    // lp writes its number in its own time, so the file is polled, for 1000 * 10 ms = 10 seconds
    // at most.
    for (int i = 0; i < 1000 && ReadFileBytes(pidFile).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const pid_t pid = std::stoi(ReadFileBytes(pidFile));
    // Signal 0 delivers nothing and only asks whether the process is there.
    EXPECT_EQ(kill(pid, 0), 0) << "lp was ended";
    session.Press({next});
    EXPECT_EQ(session.ScreenText(), startScreen);
    EXPECT_FALSE(session.Left());
    // A negative number addresses the process group led by lp, so nothing of it outlasts the test.
    kill(-pid, SIGKILL);
  }
}

// With the listing on paper, the give-up of an exhausted search is on the
// screen too, under the printer's hint.
TEST(Printing, AnExhaustedSearchIsSaidOnTheScreenAsWellAsOnPaper) {
  Session session;
  // -5 to 0 holds only 15 different games of four numbers.
  session.Press(GameSetupKeys("-5", '0', "4", 'n') + Keys{"n", "35", Enter, "p"});
  EXPECT_EQ(GameSetup.gamesWanted, 15);
  // The message stands two rows below the printer's hint, while a listing on the screen has it
  // among its last rows.
  ExpectRows(session, 10, R"(
                      Printing your numbers. Please wait.                       |
                                                                                |
                    No other different game could be found.                     |
)");
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
  // Read while the "Done" line is still waiting: the job was handed over before it.
  const std::vector<std::string> jobs = session.Host().PrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find(console::CentreText("No other different game could be found.") + "\r\n"),
            std::string::npos)
      << jobs[0];
}

TEST(Printing, NoSpoolerIsSaidAndTheDeviceAskedAgain) {
  Session session;
  const std::filesystem::path empty = session.Directory() / "bin";
  std::filesystem::create_directory(empty);
  // Used for its change of PATH. The script it writes is removed on the next line, which leaves a
  // directory with no lp to find.
  const StandInSpooler lp(empty, "exit 0");
  std::filesystem::remove(empty / "lp");
  session.Host().UseSystemSpooler();
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter});
  session.Host().TakeSounds();
  session.Press({"p"});
  ASSERT_FALSE(session.Left());
  ExpectRows(session, 25, R"(
Cannot print: no lp command can be run (Debian package cups-client).            |
)");
  ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
  // One beep for the message and no tones: the listing was not started, and the device question is
  // back.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  // Nothing has to be set up again: the same request now runs to its end on the screen.
  session.Press({"s"});
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
}

// The view goes back to its repeat menu, the check to the main menu.
TEST(Printing, AFailedJobInTheViewOrTheCheckGoesBackToWhereTheListingCameFrom) {
  Session session;
  // Makes three games, lists them on the screen, saves them under the default name and quits, so
  // that the view and the check have a file to read.
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter, "sxs", Enter, "q"});
  // Refuses jobs from here on; the steps above do not print.
  session.Host().FailPrinting(true);
  const char* const kNotPrinted = R"(
Not printed: the print spooler refused the job. Press any key.                  |
)";
  session.Press({"vTIRVO.DTA", Enter, "p"});
  ExpectRows(session, 25, kNotPrinted);
  session.Press({"x"});
  ExpectRows(session, 25, R"(
                          <R>epeat output       <Q>uit                          |
)");
  session.Press({"q"});
  // Taken after leaving the view, as the screen that the check has to come back to.
  const std::string menu = session.ScreenText();
  session.Press({"cTIRVO.DTA", Enter, "7", Enter, Enter, "yp"});
  ExpectRows(session, 25, kNotPrinted);
  session.Press({"x"});
  EXPECT_EQ(session.ScreenText(), menu);
}

}  // namespace
