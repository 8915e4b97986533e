// SPDX-License-Identifier: MIT
// Whole journeys through the generate choice, as a player makes them in a
// real terminal: every answer typed, every screen looked at before the next
// key, and what the journey leaves on the disk or at the printer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"
#include "support/steps.h"

namespace e2e {
namespace {

using testing_support::CtrlC;
using testing_support::Enter;
using testing_support::F10;
using testing_support::Keys;
using testing_support::Step;
using testing_support::Steps;

// Drawing games waits on the clock; a loaded machine may take a while.
constexpr std::chrono::milliseconds kListingPatience{20000};

const std::string kMainMenu = "<E>xit to DOS";
const std::string kDeviceQuestion = std::string(24, ' ') + "Output to <S>creen or <P>rinter?";
const std::string kHeading = std::string(33, ' ') + " Pick 6 of 49";
const std::string kDone = std::string(24, ' ') + "Done. Press any key to continue.";
const std::string kResultsMenu =
    std::string(10, ' ') + "<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit";

std::string RightTrimmed(const std::string& row) {
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// "g" and a game of 6 of 49 without repeats, up to the odds question.
Steps SixOfFortyNine() {
  return {
      {{"g"}, {"Highest valid number in game (Enter 0 to quit)?"}},
      {{"49", Enter},
       {"Highest valid number in game (Enter 0 to quit)? 49", "Lowest valid number [0/1]?"}},
      {{"1"}, {"Lowest valid number [0/1]? 1", "Pick how many out of 49 [1-10]?"}},
      {{"6", Enter},
       {"Pick how many out of 49 [1-10]? 6",
        "Can the same number appear more than once per game [Y/N]?"}},
      {{"n"},
       {"Can the same number appear more than once per game [Y/N]? n", "",
        "Do you want odds [Y/N]?"}},
  };
}

// No odds, no wheel, `games` games, up to the device question.
Steps PlainGames(const std::string& games) {
  return {
      {{"n"}, {"Do you want odds [Y/N]? n", "", "Do you want to Wheel some numbers [Y/N]?"}},
      {{"n"}, {"Do you want to Wheel some numbers [Y/N]? n", "", "How many games shall we play?"}},
      {{games, Enter}, {kDeviceQuestion}, 10},
  };
}

// The numbers of a game line, as listed on the screen or quoted in the file.
std::vector<int> Numbers(std::string line) {
  for (char& c : line) c = c == '"' ? ' ' : c;
  std::istringstream text(line);
  std::vector<int> numbers;
  for (int number; text >> number;) numbers.push_back(number);
  return numbers;
}

// A game of six different numbers of 1 to 49, its 22 characters after the
// two leading blanks centred in 80 columns.
void ExpectCentredGame(const std::string& line) {
  EXPECT_EQ(line.substr(0, 29), std::string(29, ' ')) << line;
  EXPECT_EQ(RightTrimmed(line).size(), 29u + 22u) << line;
  const std::vector<int> numbers = Numbers(line);
  EXPECT_EQ(numbers.size(), 6u) << line;
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << line;
  for (int number : numbers) EXPECT_TRUE(number >= 1 && number <= 49) << line;
}

// The ten-games listing stands, with "Done" under it, on rows 12 to 25.
constexpr int kFirstGameRow = 14;
constexpr int kGames = 10;

// The lines of a file or a print job, each ended by CR LF; bytes after the
// last CR LF are a line marked as unended.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t at; (at = bytes.find("\r\n", begin)) != std::string::npos; begin = at + 2)
    lines.push_back(bytes.substr(begin, at - begin));
  if (begin < bytes.size()) lines.push_back(bytes.substr(begin) + "(no line end)");
  return lines;
}

class Journey : public testing::Test {
 protected:
  void SetUp() override { TIRVO_SKIP_WITHOUT_TMUX(); }

  // `environment` is Tirvo's own, for the printer's PATH.
  void Start(const std::vector<std::string>& environment = {}) {
    session.StartTirvo(environment);
    ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  }

  // Types each step's keys and waits, as long as its patience, for its rows.
  testing::AssertionResult Converse(const Steps& steps) {
    for (const Step& step : steps) {
      if (!step.keys.empty()) session.Press(step.keys);
      const auto shown = [&] { return testing_support::Shows(session.Screen(), step); };
      if (!session.WaitUntil(shown, step.patience)) {
        return testing::AssertionFailure() << Mismatch(session.Screen(), step);
      }
    }
    return testing::AssertionSuccess();
  }

  // The rows of the ten-games listing, top to bottom.
  Rows ListedGames() {
    const Rows screen = session.Screen();
    return Rows(screen.begin() + kFirstGameRow - 1, screen.begin() + kFirstGameRow - 1 + kGames);
  }

  // The menu, "e", and Tirvo's goodbye with status 0.
  void ExpectGoodbye() {
    ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
    session.Press({"e"});
    EXPECT_EQ(session.WaitForExitStatus(), 0);
    EXPECT_EQ(session.LastLineLeftInTheShell(), "Goodbye and Good luck! Returning to system.");
    ExpectTerminalRestored(session);
  }

  // A directory for Tirvo's PATH holding only an `lp` that keeps the job it
  // is given in "job" of the working directory, which it shares with Tirvo.
  // The job appears under its name only once its input has ended.
  std::string StandInSpooler() {
    const std::string directory = session.Directory() + "/spooler";
    std::filesystem::create_directory(directory);
    std::ofstream(directory + "/lp")
        << "#!/bin/sh\n/bin/cat > job.partial && exec /bin/mv job.partial job\n";
    std::filesystem::permissions(directory + "/lp", std::filesystem::perms::owner_all);
    return directory;
  }

  TmuxSession session;
};

TEST_F(Journey, SetupWithOddsAndAWheelThenNoGames) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string approximate = std::string(16, ' ') + "Approximate odds of getting ";
  const Steps setup =
      SixOfFortyNine() +
      Steps{
          {{"y"}, {"Do you want odds [Y/N]? y", "How many numbers are actually drawn?"}},
          {{"6", Enter},
           {"How many numbers are actually drawn? 6",
            "Does the order in which the numbers are drawn count [Y/N]?"}},
          {{"n"},
           {"Does the order in which the numbers are drawn count [Y/N]? n", "",
            "    The odds of winning the top prize with a single game are 1 in 13,983,816", "",
            approximate + "5 correct are 1 in 158,907", approximate + "4 correct are 1 in 7,063",
            approximate + "3 correct are 1 in 461", approximate + "2 correct are 1 in 39",
            approximate + "1 correct are 1 in 4", "", "Do you want to Wheel some numbers [Y/N]?"}},
          {{"y"}, {"Do you want to Wheel some numbers [Y/N]? y", "How many numbers to Wheel?"}},
          {{"2"}, {"How many numbers to Wheel? 2", "        Key number, Zone 1 ( 1 - 24 )?"}},
          {{"5", Enter},
           {"        Key number, Zone 1 ( 1 - 24 )? 5", "        Key number, Zone 2 ( 25 - 48 )?"}},
          {{"30", Enter},
           {"        Key number, Zone 2 ( 25 - 48 )? 30", "",
            "         There are 178,365 possible combinations with a 2-spoke Wheel.", "",
            "How many games shall we play?"}},
          {{"0", Enter}, {"How many games shall we play? 0"}},
          {{}, {kResultsMenu}, 25},
      };
  ASSERT_TRUE(Converse(setup));
  session.Press({"q"});
  ExpectGoodbye();
}

// Ten games listed on the screen and saved to TIRVO.DTA, back at the results menu.
Steps ListAndSaveTenGames() {
  return SixOfFortyNine() + PlainGames("10") +
         Steps{
             // The listing grows from row 25 upwards.
             {{"s"}, {"", kDone}, 24, kListingPatience},
             {{}, {kHeading, ""}, 12},
             {{"x"}, {kResultsMenu}, 25},
             {{"s"}, {std::string(19, ' ') + "Filename (Default TIRVO.DTA):"}, 10},
             {{Enter},
              {std::string(19, ' ') + "Saving your numbers to TIRVO.DTA. Please wait.", "",
               std::string(32, ' ') + "Save completed."},
              10},
             {{}, {kResultsMenu}, 25},
         };
}

TEST_F(Journey, TenGamesListedAndSavedAreTheGamesInTheFile) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Steps upToTheListing =
      SixOfFortyNine() + PlainGames("10") + Steps{{{"s"}, {"", kDone}, 24, kListingPatience}};
  ASSERT_TRUE(Converse(upToTheListing));
  const Rows listed = ListedGames();
  for (const std::string& row : listed) ExpectCentredGame(row);
  const Steps all = ListAndSaveTenGames();
  const Steps saving(all.begin() + static_cast<long>(upToTheListing.size()), all.end());
  ASSERT_TRUE(Converse(saving));
  session.Press({"q"});
  ExpectGoodbye();

  const std::vector<std::string> lines = CrLfLines(session.ReadFile("TIRVO.DTA"));
  ASSERT_EQ(lines.size(), 1u + kGames) << session.ReadFile("TIRVO.DTA");
  EXPECT_EQ(lines[0], " 49" + std::string(12, ' ') + "6 ");
  for (std::size_t game = 0; game < listed.size(); ++game) {
    const std::string& line = lines[game + 1];
    EXPECT_EQ(line.size(), 26u) << line;
    EXPECT_TRUE(line.front() == '"' && line.back() == '"') << line;
    EXPECT_EQ(Numbers(line), Numbers(listed[game])) << "game " << game + 1;
  }
}

// A text after the blanks that centre it in 80 columns.
std::string Centred(const std::string& text) {
  return std::string((80 - text.size()) / 2, ' ') + text;
}

// How many of `winning` stand in the game's line, as the check counts them.
int Matches(const std::vector<int>& game, const std::vector<std::string>& winning) {
  int matches = 0;
  for (const std::string& number : winning) {
    for (int saved : game) matches += std::to_string(saved) == number ? 1 : 0;
  }
  return matches;
}

// The check's listing: the saved games with their matches, from the second
// row under its "Checking for winners" line.
void ExpectMatchLines(const Rows& screen, const std::vector<std::string>& fileLines,
                      const std::vector<std::string>& winning) {
  const auto checking = std::find_if(screen.begin(), screen.end(), [](const std::string& row) {
    return row.find("Checking for winners in") != std::string::npos;
  });
  ASSERT_LE(checking + 2 + kGames, screen.end()) << Dump(screen);
  for (std::size_t game = 0; game < kGames; ++game) {
    const std::string row = RightTrimmed(*(checking + 2 + static_cast<long>(game)));
    const std::vector<int> numbers = Numbers(fileLines[game + 1]);
    std::string count(1, ' ');
    count.append(std::to_string(Matches(numbers, winning))).append(" Matches");
    ASSERT_GE(row.size(), count.size()) << Dump(screen);
    EXPECT_EQ(row.substr(row.size() - count.size()), count) << "game " << game + 1 << ": " << row;
  }
}

TEST_F(Journey, ASavedFileIsCheckedTypedAndAgainWithF10) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Converse(ListAndSaveTenGames()));
  session.Press({"q"});
  ASSERT_TRUE(session.WaitForText(kMainMenu));
  const std::vector<std::string> lines = CrLfLines(session.ReadFile("TIRVO.DTA"));
  ASSERT_EQ(lines.size(), 1u + kGames);

  // The first saved game's numbers are the draw: that game has 6 matches.
  std::vector<std::string> winning;
  for (int number : Numbers(lines[1])) winning.push_back(std::to_string(number));
  std::string typed;
  Keys typedKeys;
  for (const std::string& number : winning) {
    typed += number + "\r";
    typedKeys.insert(typedKeys.end(), {number, Enter});
  }
  // Built in place: g++ 12 for i386 takes a moved-in key for an unset string.
  typedKeys.emplace_back(Enter);
  std::string numbersLine = "The winning numbers are";
  for (const std::string& number : winning) numbersLine += " " + number;
  const std::string checking = "Checking for winners in TIRVO.DTA";
  const std::string closing = "Press any key to return to opening menu.";
  const Steps firstCheck{
      {{"c"},
       {std::string(10, ' ') + "Enter the name of the data file that contains your numbers:",
        std::string(29, ' ') + "(Press RETURN to quit)"},
       10},
      {{"TIRVO.DTA", Enter},
       {Centred("TIRVO.DTA is open."), "",
        std::string(7, ' ') + "Enter the winning numbers, one at a time. Press <ENTER> when done."},
       3},
      {typedKeys, {Centred(numbersLine), "", std::string(29, ' ') + "Is this correct [Y/N]?"}},
      {{"y"}, {kDeviceQuestion}, 10},
      {{"s"}, {Centred(checking)}, 0, kListingPatience},
      {{}, {std::string(20, ' ') + closing}, 25},
  };
  ASSERT_TRUE(Converse(firstCheck));
  // The first game, the draw itself, shows " 6 Matches".
  ExpectMatchLines(session.Screen(), lines, winning);

  // F10 now types the first 15 characters of those numbers, each with Enter.
  const std::string f10 = (typed + "\r").substr(0, 15);
  std::vector<std::string> entered;
  std::size_t begin = 0;
  bool listEnded = false;  // the 15 characters hold the Enter that ends the list
  for (std::size_t end; (end = f10.find('\r', begin)) != std::string::npos; begin = end + 1) {
    if (end == begin) {
      listEnded = true;
      break;
    }
    entered.push_back(f10.substr(begin, end - begin));
  }
  const std::string unfinished = listEnded ? std::string() : f10.substr(begin);
  Keys finish;
  if (!unfinished.empty()) {
    entered.push_back(unfinished);
    finish.emplace_back(Enter);
  }
  if (!listEnded) finish.emplace_back(Enter);
  std::string secondLine = "The winning numbers are";
  for (const std::string& number : entered) secondLine += " " + number;
  session.Press({"x"});
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  const Steps secondCheck{
      {{"c"}, {std::string(29, ' ') + "(Press RETURN to quit)"}, 11},
      {{"TIRVO.DTA", Enter}, {Centred("TIRVO.DTA is open.")}, 3},
      {{F10}, {}},
  };
  ASSERT_TRUE(Converse(secondCheck));
  ASSERT_TRUE(Converse(
      {{finish, {Centred(secondLine), "", std::string(29, ' ') + "Is this correct [Y/N]?"}},
       {{"y"}, {kDeviceQuestion}, 10},
       {{"s"}, {std::string(20, ' ') + closing}, 25, kListingPatience}}));
  ExpectMatchLines(session.Screen(), lines, entered);
  session.Press({"x"});
  ExpectGoodbye();
}

TEST_F(Journey, PrintingWithoutASpoolerIsSaidAndTheDeviceAskedAgain) {
  const std::string noPrinter = session.Directory() + "/no-printer";
  std::filesystem::create_directory(noPrinter);
  ASSERT_NO_FATAL_FAILURE(Start({"PATH=" + noPrinter}));
  const Steps upToTheDevice = SixOfFortyNine() + PlainGames("1");
  ASSERT_TRUE(Converse(upToTheDevice));
  ASSERT_TRUE(Converse({
      {{"p"}, {"Cannot print: no lp command can be run (Debian package cups-client)."}, 25},
      {{}, {kDeviceQuestion}, 10},
      {{"s"}, {kDone}, 25, kListingPatience},
      {{"x"}, {kResultsMenu}, 25},
      {{"q"}, {}},
  }));
  ExpectGoodbye();
}

// The job is handed over and finished before "Done.": a Ctrl+C at the
// results menu no longer touches it.
TEST_F(Journey, APrintedListingIsSpooledBeforeItIsDone) {
  ASSERT_NO_FATAL_FAILURE(Start({"PATH=" + StandInSpooler()}));
  const Steps printing = SixOfFortyNine() + PlainGames("1") +
                         Steps{
                             {{"p"}, {kDone}, 25, kListingPatience},
                         };
  ASSERT_TRUE(Converse(printing));
  ASSERT_TRUE(std::filesystem::exists(session.Directory() + "/job"));
  ASSERT_TRUE(Converse({{{"x"}, {kResultsMenu}, 25}}));
  session.Press({CtrlC});
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  const std::string job = session.ReadFile("job");
  const std::vector<std::string> lines = CrLfLines(job);
  ASSERT_EQ(lines.size(), 4u) << job;
  EXPECT_EQ(lines[0], kHeading);
  EXPECT_EQ(lines[1], "");
  ExpectCentredGame(lines[2]);
  EXPECT_EQ(lines[3], "");
  ExpectGoodbye();
}

// lp has read the whole listing and takes 5 seconds to finish: Ctrl+C
// meanwhile leaves it to print, says so, and a key brings the menu.
TEST_F(Journey, CtrlCWhileLpFinishesAWholeListingLeavesItToPrint) {
  const std::string directory = session.Directory() + "/slow";
  std::filesystem::create_directory(directory);
  std::ofstream(directory + "/lp")
      << "#!/bin/sh\n/bin/cat > job\n/bin/sleep 5\necho printed > printed\n";
  std::filesystem::permissions(directory + "/lp", std::filesystem::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(Start({"PATH=" + directory}));
  ASSERT_TRUE(Converse(SixOfFortyNine() + PlainGames("1") + Steps{{{"p"}, {}}}));
  // The whole listing is with lp once its last line is: Tirvo waits for lp.
  ASSERT_TRUE(session.WaitUntil([&] { return CrLfLines(session.ReadFile("job")).size() == 4; },
                                kListingPatience));
  ASSERT_TRUE(Converse({
      {{CtrlC}, {"The listing was handed to lp and may still be printed. Press any key."}, 25},
      {{"x"}, {}},
  }));
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntil(
      [&] { return std::filesystem::exists(session.Directory() + "/printed"); }, kListingPatience))
      << "lp did not finish the job";
  ExpectGoodbye();
}

// A spooler that refuses the job: its own words on row 25, the hint on 23,
// and after a key the games are still there to save.
TEST_F(Journey, ARefusedPrintJobIsSaidAndTheGamesAreKept) {
  const std::string directory = session.Directory() + "/refusing";
  std::filesystem::create_directory(directory);
  std::ofstream(directory + "/lp") << "#!/bin/sh\n/bin/cat > /dev/null\n"
                                      "echo 'lp: Error - No default destination.' >&2\nexit 1\n";
  std::filesystem::permissions(directory + "/lp", std::filesystem::perms::owner_all);
  ASSERT_NO_FATAL_FAILURE(Start({"PATH=" + directory}));
  const Steps refused = SixOfFortyNine() + PlainGames("1") +
                        Steps{
                            {{"p"},
                             {"To choose a default printer: lpoptions -d PRINTER", "",
                              "Not printed: lp: Error - No default destination. Press any key."},
                             23,
                             kListingPatience},
                            {{"x"}, {kResultsMenu}, 25},
                            {{"s", Enter}, {kResultsMenu}, 25},
                        };
  ASSERT_TRUE(Converse(refused));
  ASSERT_TRUE(session.WaitUntil(
      [&] { return std::filesystem::exists(session.Directory() + "/TIRVO.DTA"); }));
  const std::vector<std::string> saved = CrLfLines(session.ReadFile("TIRVO.DTA"));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], " 49" + std::string(12, ' ') + "6 ");
  session.Press({"q"});
  ExpectGoodbye();
}

// The terminal's own host finds the home directory of "~/" in $HOME, and a
// name that cannot hold the save is asked again in the real program too.
TEST_F(Journey, ATildeSavesInTheHomeDirectoryAfterAMissingOne) {
  const std::string home = session.Directory() + "/home";
  std::filesystem::create_directory(home);
  ASSERT_NO_FATAL_FAILURE(Start({"HOME=" + home}));
  const Steps saving = SixOfFortyNine() + PlainGames("1") +
                       Steps{
                           {{"s"}, {kDone}, 25, kListingPatience},
                           {{"x"}, {kResultsMenu}, 25},
                           {{"s"}, {std::string(19, ' ') + "Filename (Default TIRVO.DTA):"}, 10},
                           {{"nodir/x.dta", Enter},
                            {"Cannot save to nodir/x.dta: there is no such directory. Select "
                             "again."},
                            25},
                           {{"~/x.dta", Enter}, {kResultsMenu}, 25},
                       };
  ASSERT_TRUE(Converse(saving));
  ASSERT_TRUE(session.WaitUntil([&] { return std::filesystem::exists(home + "/x.dta"); }));
  EXPECT_EQ(CrLfLines(session.ReadFile("home/x.dta")).size(), 2u);
  session.Press({"q"});
  ExpectGoodbye();
}

}  // namespace
}  // namespace e2e
