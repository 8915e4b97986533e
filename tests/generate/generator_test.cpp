#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "generate/random_source.h"
#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using console::RunState;
using setup::GameSetup;
using testing_support::BreakKey;
using testing_support::GameKeys;
using testing_support::Key;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const std::string kDone = std::string(24, ' ') + "Done. Press any key to continue.";
const std::string kResultsMenu =
    std::string(10, ' ') + "<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit";

std::vector<int> Numbers(const std::string& game) {
  std::vector<int> numbers;
  std::istringstream in(game);
  for (int n; in >> n;) numbers.push_back(n);
  return numbers;
}

std::vector<std::string> Games() {
  std::vector<std::string> games;
  for (int i = 1; static_cast<float>(i) <= GameSetup.gamesWanted; ++i) {
    games.push_back(RunState.games[static_cast<std::size_t>(i)]);
  }
  return games;
}

std::string Centred(std::string game) {
  for (int i = 0; i < 2 && game.front() == ' '; ++i) game.erase(0, 1);
  return console::CentreText(game);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Games kept beside the tests, one a line.
std::vector<std::string> PinnedGames(const std::string& name) {
  std::ifstream in(std::filesystem::path(TIRVO_TEST_DATA) / "held_clock" / (name + ".txt"));
  std::vector<std::string> games;
  for (std::string game; std::getline(in, game);) games.push_back(game);
  return games;
}

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

TEST(Generator, TheTypicalRunListsFromTheBottomUpAndSavesTheFile) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "10\r");
  EXPECT_EQ(Trimmed(session.Row(10)), std::string(24, ' ') + "Output to <S>creen or <P>rinter?");
  // Only S, s, P and p leave the question.
  session.Type("x5\r");
  EXPECT_EQ(Trimmed(session.Row(10)), std::string(24, ' ') + "Output to <S>creen or <P>rinter?");
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  session.Type("s");
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 10u);
  EXPECT_EQ(session.Row(12), console::CentreText(" Pick 6 of 49") + std::string(34, ' '));
  EXPECT_EQ(Trimmed(session.Row(13)), "");
  std::set<std::set<int>> distinct;
  for (std::size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(games[i].size(), 24u);
    EXPECT_EQ(Trimmed(session.Row(14 + static_cast<int>(i))), Centred(games[i]));
    const std::vector<int> numbers = Numbers(games[i]);
    const std::set<int> set(numbers.begin(), numbers.end());
    EXPECT_EQ(set.size(), 6u) << games[i];
    EXPECT_GE(*set.begin(), 1);
    EXPECT_LE(*set.rbegin(), 49);
    distinct.insert(set);
  }
  EXPECT_EQ(distinct.size(), 10u);
  EXPECT_EQ(Trimmed(session.Row(24)), "");
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
  // The beep of the hint, then the two tones of the pause.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  session.Type("x");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  session.Type("s");
  EXPECT_EQ(Trimmed(session.Row(10)), std::string(19, ' ') + "Filename (Default TIRVO.DTA):");
  session.Type("\r");
  EXPECT_EQ(Trimmed(session.Row(10)),
            std::string(19, ' ') + "Saving your numbers to TIRVO.DTA. Please wait.");
  EXPECT_EQ(Trimmed(session.Row(12)), std::string(32, ' ') + "Save completed.");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  std::string expected = " 49" + std::string(12, ' ') + "6 \r\n";
  for (const std::string& game : games) expected += '"' + game + "\"\r\n";
  EXPECT_EQ(FileBytes(session.Directory() / "TIRVO.DTA"), expected);
  session.Type("q");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
}

TEST(Generator, ACountAboveTheCapIsLoweredWithAWarning) {
  Session session;
  session.Type(GameKeys("5", '1', "3", 'n') + "n" + "20\r");
  EXPECT_EQ(
      Trimmed(session.Row(10)),
      console::CentreText("***Choice more than maximum possible. Will select 10 combinations.***"));
  EXPECT_EQ(Trimmed(session.Row(12)), console::CentreText("Press a key to continue"));
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  session.Type("xs");
  std::set<std::set<int>> distinct;
  for (const std::string& game : Games()) {
    const std::vector<int> numbers = Numbers(game);
    distinct.insert(std::set<int>(numbers.begin(), numbers.end()));
  }
  EXPECT_EQ(GameSetup.gamesWanted, 10);
  EXPECT_EQ(distinct.size(), 10u);
}

TEST(Generator, EdgeGames) {
  struct Case {
    std::string setup;
    std::string wanted;
    std::size_t games;
  };
  for (const Case& c : {Case{GameKeys("10", '1', "1", 'n') + "n", "10\r", 10},
                        Case{GameKeys("7", '1', "2", 'n') + "n", "21\r", 21}}) {
    Session session;
    session.Type(c.setup + c.wanted + "s");
    const std::vector<std::string> games = Games();
    EXPECT_EQ(games.size(), c.games);
    EXPECT_EQ(std::set<std::string>(games.begin(), games.end()).size(), c.games);
  }
}

TEST(Generator, HighestEqualToLowestWithoutRepeatsMakesNoGame) {
  Session session;
  session.Type(
      "g1\r12\rnnn"
      "3\r");
  EXPECT_EQ(GameSetup.maxGames, 0);
  EXPECT_EQ(
      Trimmed(session.Row(10)),
      console::CentreText("***Choice more than maximum possible. Will select 0 combinations.***"));
  session.Type("xs");
  EXPECT_TRUE(Games().empty());
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
}

TEST(Generator, RepeatsAllowedMayRepeatANumber) {
  Session session;
  session.Type(
      "g1\r12\rynn"
      "5\rxs");
  ASSERT_EQ(Games().size(), 1u);
  EXPECT_EQ(Games()[0], "   1   1");
}

TEST(Generator, KeyNumbersComeFirstAndAreNotDrawnAgain) {
  Session session;
  session.Type(
      "g49\r16\rnn"
      "y3"
      "5\r20\r40\r"
      "30\rs");
  const std::vector<std::string> games = Games();
  ASSERT_EQ(games.size(), 30u);
  for (const std::string& game : games) {
    EXPECT_EQ(game.substr(0, 12), "   5  20  40");
    const std::vector<int> numbers = Numbers(game);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 5), 1) << game;
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 20), 1) << game;
  }
}

TEST(Generator, AnExhaustedSearchWithRepeatsEndsWithFewerGames) {
  Session session;
  session.Type(
      "g2\r12\rynn"
      "3\rs");
  const std::size_t made = Games().size();
  EXPECT_GE(made, 1u);
  EXPECT_LE(made, 3u);
  if (made < 3) {
    EXPECT_EQ(Trimmed(session.Row(23)),
              console::CentreText("No other different game could be found."));
  }
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
}

TEST(Generator, EndNumbersComeUpHalfAsOftenAsTheOthers) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n");
  std::vector<int> counts(50, 0);
  for (int round = 0; round < 40; ++round) {
    session.Type("100\rsx");
    for (const std::string& game : Games()) {
      for (int n : Numbers(game)) ++counts[static_cast<std::size_t>(n)];
    }
    session.Type("my");
  }
  // 24,000 numbers: about 500 for each inner number, 250 for 1 and 49.
  double inner = 0;
  for (int n = 2; n <= 48; ++n) inner += counts[static_cast<std::size_t>(n)];
  inner /= 47;
  EXPECT_NEAR(counts[1] / inner, 0.5, 0.15);
  EXPECT_NEAR(counts[49] / inner, 0.5, 0.15);
}

TEST(ResultsMenu, NoGamesThenRepeatAndSave) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "0\r");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  // Digits and other letters do nothing.
  session.Type("7xZ");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  session.Type("rs");
  EXPECT_EQ(Trimmed(session.Row(21)), console::CentreText(" Pick 6 of 49"));
  EXPECT_EQ(Trimmed(session.Row(22)), "");
  EXPECT_EQ(Trimmed(session.Row(23)), "");
  EXPECT_EQ(Trimmed(session.Row(24)), console::CentreText("Computer's rating: 0"));
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  session.Type("sgames.dta\r");
  EXPECT_EQ(FileBytes(session.Directory() / "games.dta"), " 49" + std::string(12, ' ') + "6 \r\n");
}

TEST(ResultsMenu, RepeatToThePrinterAfterTheScreen) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\rsx");
  session.Type("rP");
  EXPECT_EQ(Trimmed(session.Row(10)), console::CentreText("Printing your numbers. Please wait."));
  session.Type("q");  // closing the listing hands the job to the spooler
  std::string expected = console::CentreText(" Pick 6 of 49") + "\r\n\r\n";
  for (const std::string& game : Games()) expected += Centred(game) + "\r\n";
  expected +=
      "\r\n" +
      console::CentreText("Computer's rating:" + console::NumberText(RunState.computerRating)) +
      "\r\n";
  EXPECT_EQ(session.Host().PrintJobs(), (std::vector<std::string>{expected}));
}

TEST(Listing, AKeyPausesTheScreenButNotThePrinter) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\r");
  session.PressDuringOutput({Key("k")});
  session.Type("s");
  // Paused after the first game, before the "Done" line.
  EXPECT_NE(session.Row(1).find("PAUSE ACTIVE"), std::string::npos);
  EXPECT_EQ(Trimmed(session.Row(25)), "");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}, {1440, 2}, {1180, 2}}));
  session.Type("x");
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
  session.Type(
      "x"
      "m"
      "y"
      "3\r");
  session.Host().TakeSounds();
  session.PressDuringOutput({Key("k")});
  session.Type("p");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{1440, 2}, {1180, 2}}));
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
}

TEST(SaveGames, SavingTwiceKeepsOnlyTheSecondSave) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" +
               "5\rsx"
               "sx.dta\r"
               "my"
               "2\rsx"
               "sx.dta\r");
  const std::vector<std::string> games = Games();
  std::string expected = " 49" + std::string(12, ' ') + "6 \r\n";
  for (const std::string& game : games) expected += '"' + game + "\"\r\n";
  EXPECT_EQ(FileBytes(session.Directory() / "x.dta"), expected);
}

TEST(GenerateChoice, ManyRoundsLeaveTheStackAndTheFilesAsOneRoundDoes) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" +
               "1\rsx"
               "my"
               "1\rsx");
  const std::uintptr_t deepest = session.Host().DeepestWait();
  const int descriptors = OpenDescriptors();
  std::string rounds;
  for (int round = 0; round < 10000; ++round) rounds += "my1\rsx";
  session.Type(rounds);
  EXPECT_EQ(session.Host().DeepestWait(), deepest);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
}

TEST(Printing, ABreakKeyDuringAPrinterListingThrowsTheJobAway) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "5\r");
  session.PressDuringOutput({BreakKey()});
  session.Type("p");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_TRUE(session.Host().PrintJobs().empty());
}

TEST(Generator, ANegativeHighestCannotMakeTheSearchEndless) {
  // -5 to 0 holds 15 games of four numbers, but the count says 35.
  Session session;
  session.Type(GameKeys("-5", '0', "4", 'n') + "n" + "35\rs");
  EXPECT_EQ(GameSetup.maxGames, 35);
  EXPECT_EQ(GameSetup.gamesWanted, 15);
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
}

TEST(Generator, AClockHeldForManyReadingsGivesTheGamesItAlwaysGave) {
  // A hundred readings a hundredth: a game of 6 of 49 comes back to a state
  // it had long before the reseed value changes, and 1 to 2 with repeats runs
  // out of games and searches until its time is up.
  struct Case {
    std::string name;
    std::string keys;
  };
  for (const Case& c : {Case{"six_of_49", GameKeys("49", '1', "6", 'n') + "n" + "100\rs"},
                        Case{"one_to_two_with_repeats", "g2\r12\rynn3\rs"}}) {
    generate::RandomSource = {};
    Session session;
    session.Host().HoldEachHundredth(100);
    session.Type(c.keys);
    EXPECT_EQ(Games(), PinnedGames(c.name)) << c.name;
    EXPECT_EQ(Trimmed(session.Row(25)), kDone) << c.name;
  }
}

TEST(Generator, ABreakKeyStopsALongSearchEvenAfterAnotherKey) {
  Session session;
  const std::string startScreen = session.ScreenText();
  // No game of eight different numbers exists in -5 to 1: the search runs
  // until its time is up, unless a break key stops it.
  session.Type(GameKeys("-5", '1', "8", 'n') + "n" + "1\r");
  session.PressDuringOutput({Key("a"), Key("b"), BreakKey()});
  session.Type("s");
  EXPECT_EQ(session.ScreenText(), startScreen);
}

TEST(ResultsMenu, TheRatingBelongsToTheLastGeneration) {
  Session session;
  // A hundred games of 6 of 49 share many numbers with earlier games.
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "100\rsx");
  EXPECT_GT(RunState.computerRating, 0);
  // No games: the rating of the earlier generation is gone.
  session.Type(
      "my"
      "0\r"
      "r"
      "s");
  EXPECT_EQ(Trimmed(session.Row(24)), console::CentreText("Computer's rating: 0"));
  // 1 to 6 with key numbers 2 and 5 leaves one drawn number a game: a kept
  // game's number was in no earlier game, and a rejected one is taken off
  // again without its key numbers, which were never counted.
  session.Type(
      "mn"
      "6\r13\rnny2"
      "2\r5\r"
      "4\rsx");
  EXPECT_EQ(GameSetup.gamesWanted, 4);
  EXPECT_EQ(RunState.computerRating, 0);
}

// PATH holds only a stand-in `lp` for the length of a test.
class StandInSpooler {
 public:
  StandInSpooler(const std::filesystem::path& directory, const std::string& script)
      : saved_(std::getenv("PATH")) {
    const std::filesystem::path lp = directory / "lp";
    std::ofstream(lp) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    setenv("PATH", directory.c_str(), 1);
  }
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
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "1\rp");
  session.PressDuringOutput({BreakKey()});
  session.Type("xq");
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_FALSE(session.Left());
}

}  // namespace

namespace {

// Each spooler fails at the listing's end: its words on row 25 with a beep,
// and after a key the results menu with the games, which a save then keeps.
TEST(Printing, AFailedJobIsSaidAtTheListingsEndAndTheGamesAreKept) {
  struct Case {
    const char* what;
    const char* script;  // a stand-in lp; the scripted spooler's words otherwise
    std::string words;
    std::string message;
    std::string hint;
  };
  const Case cases[] = {
      {"no default printer", nullptr, "lp: Error - No default destination.",
       "Not printed: lp: Error - No default destination. Press any key.",
       "To choose a default printer: lpoptions -d PRINTER"},
      {"no words", nullptr, "", "Not printed: the print spooler refused the job. Press any key.",
       ""},
      {"long words", nullptr, "lp: " + std::string(90, 'x'),
       "Not printed: lp: " + std::string(44, 'x') + "... Press any key.", ""},
      // Freed by the limit on the scripted clock.
      {"never ends", "/bin/cat > /dev/null; exec /bin/sleep 600", "",
       "Not printed: lp did not finish within 15 seconds. Press any key.", ""},
  };
  for (const Case& c : cases) {
    Session session;
    const std::filesystem::path spooler = session.Directory() / "bin";
    std::filesystem::create_directory(spooler);
    const StandInSpooler lp(spooler, c.script ? c.script : "exit 1");
    if (c.script) {
      session.Host().UseSystemSpooler();
    } else {
      session.Host().FailPrinting(true, c.words);
    }
    session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\r");
    session.Host().TakeSounds();
    session.Type("p");
    ASSERT_FALSE(session.Left()) << c.what;
    EXPECT_EQ(Trimmed(session.Row(25)), c.message) << c.what;
    EXPECT_EQ(Trimmed(session.Row(24)), c.hint) << c.what;
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}})) << c.what;
    session.Type("x");
    EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu) << c.what;
    EXPECT_EQ(Trimmed(session.Row(24)), "") << c.what;
    session.Type("s\r");
    const std::string saved = FileBytes(session.Directory() / "TIRVO.DTA");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '"'), 6) << c.what << saved;
  }
}

TEST(Printing, NoSpoolerIsSaidAndTheDeviceAskedAgain) {
  Session session;
  const std::filesystem::path empty = session.Directory() / "bin";
  std::filesystem::create_directory(empty);
  const StandInSpooler lp(empty, "exit 0");
  std::filesystem::remove(empty / "lp");
  session.Host().UseSystemSpooler();
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\r");
  session.Host().TakeSounds();
  session.Type("p");
  ASSERT_FALSE(session.Left());
  EXPECT_EQ(Trimmed(session.Row(25)),
            "Cannot print: no lp command can be run (Debian package cups-client).");
  EXPECT_EQ(Trimmed(session.Row(10)), console::CentreText("Output to <S>creen or <P>rinter?"));
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  session.Type("s");
  EXPECT_EQ(Trimmed(session.Row(25)), kDone);
}

// The view goes back to its repeat menu, the check to the main menu.
TEST(Printing, AFailedJobInTheViewOrTheCheckGoesBackToWhereTheListingCameFrom) {
  Session session;
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\rsx" + "s\r" + "q");
  session.Host().FailPrinting(true);
  const std::string message = "Not printed: the print spooler refused the job. Press any key.";
  session.Type("vTIRVO.DTA\rp");
  EXPECT_EQ(Trimmed(session.Row(25)), message);
  session.Type("x");
  EXPECT_EQ(Trimmed(session.Row(25)), console::CentreText("<R>epeat output       <Q>uit"));
  session.Type("q");
  const std::string menu = session.ScreenText();
  session.Type("cTIRVO.DTA\r7\r\ryp");
  EXPECT_EQ(Trimmed(session.Row(25)), message);
  session.Type("x");
  EXPECT_EQ(session.ScreenText(), menu);
}

}  // namespace
