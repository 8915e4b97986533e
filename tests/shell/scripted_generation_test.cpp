// SPDX-License-Identifier: MIT
// New games from the command line: under a seed, the bytes the printer gets
// when the player generates the same game with the clock reading that time
// as the listing starts and moving only by the program's sleeps, with line
// feeds; every value the setup dialogue would refuse, a usage error; the
// save, read back by the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc/host.h"
#include "shell/command_line.h"
#include "support/file_bytes.h"
#include "support/headless_run.h"
#include "support/session.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Enter;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Listed;
using testing_support::RunCommandLine;
using testing_support::Session;

// Generates games from command-line options and compares them with the same games typed into a
// Session and sent to the printer. For a seeded game, the keys are typed up to the device
// question, the clock is set to the seed, and only then is the printer picked; set earlier, the
// clock could move on before the listing starts. The print job ends its lines with CR LF, so its
// carriage returns are dropped before the two texts are compared. The tests after that cover other
// seeds, refused and accepted values, and the saved file, with the command line run in a temporary
// directory.
std::string WithLineFeeds(std::string job) {
  for (std::size_t at; (at = job.find("\r\n")) != std::string::npos;) job.erase(at, 1);
  return job;
}

// One moment in two forms, the clock's value and the option's text; the two have to be changed
// together.
const platform::TimeOfDay kSeedTime{20, 15, 33, 47};
const std::string kSeed = "--seed=20:15:33.47";

// One game described twice, as options and as keys. Both have to mean the same setup, or the
// comparison of the listings fails for a reason that lies in the table.
struct Game {
  const char* name;
  std::vector<std::string> options;  // besides --seed
  Keys keys;  // the same game typed from the main menu, up to the device question
  // The exact text expected on the error stream, empty when the games asked for can be had.
  std::string errors;
  // May be lower than the count asked for: two numbers from 1 to 2 with repeats make 1 1, 1 2 and
  // 2 2, yet the RunsOutOfGames setup asks for 3 and lists 2.
  int games;  // listed
  // Used unless a setup gives its own time, as the one that starts at 23:59:59.95 and runs across
  // midnight does.
  platform::TimeOfDay seed = kSeedTime;
};

// Each part is padded to two digits because the option insists on them: "8:00:00.00" is refused
// further down.
std::string SeedOption(const platform::TimeOfDay& t) {
  char text[32];
  std::snprintf(text, sizeof text, "--seed=%02d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds,
                t.hundredths);
  return text;
}

// A game's line holds numbers and no words.
int GameLines(const std::string& listing) {
  // Plain ranges instead of the C library's tests, which are undefined for a negative char, as
  // bytes above 7F can be.
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::istringstream lines(listing);
  int games = 0;
  for (std::string line; std::getline(lines, line);) {
    // A heading such as " Pick 6 of 49" has digits but letters too, and a blank line has neither,
    // so only the games are counted.
    if (std::any_of(line.begin(), line.end(), digit) &&
        std::none_of(line.begin(), line.end(), letter)) {
      ++games;
    }
  }
  return games;
}

// Each setup's games, typed in: the highest number, the lowest, the numbers
// per game and the repeats (then no odds), the wheel, and the games.
const std::vector<Game> kSetups{
    {"SixOf49",
     {"--generate=10", "--highest=49", "--pick=6"},
     GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "10", Enter},
     "",
     10},
    {"HundredOfSixOf49",
     {"--generate=100", "--highest=49", "--pick=6"},
     GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "100", Enter},
     "",
     100},
    {"HundredOfSixOf49AcrossMidnight",
     {"--generate=100", "--highest=49", "--pick=6"},
     GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "100", Enter},
     "",
     100,
     {23, 59, 59, 95}},
    {"FiveOf35FromNought",
     {"--generate=10", "--highest=35", "--lowest=0", "--pick=5"},
     GameSetupKeys("35", '0', "5", 'n') + Keys{"n", "10", Enter},
     "",
     10},
    {"TenOf80",
     {"--generate=20", "--highest=80", "--pick=10"},
     GameSetupKeys("80", '1', "10", 'n') + Keys{"n", "20", Enter},
     "",
     20},
    {"Repeats",
     {"--generate=12", "--highest=10", "--pick=6", "--repeats"},
     GameSetupKeys("10", '1', "6", 'y') + Keys{"n", "12", Enter},
     "",
     12},
    {"WheelOfTwo",
     {"--generate=10", "--highest=49", "--pick=6", "--key=5,30"},
     GameSetupKeys("49", '1', "6", 'n') + Keys{"y2", "5", Enter, "30", Enter, "10", Enter},
     "",
     10},
    {"WheelOfFive",
     {"--generate=10", "--highest=49", "--pick=6", "--key=3,17,25,33,50"},
     GameSetupKeys("49", '1', "6", 'n') +
         Keys{"y5", "3", Enter, "17", Enter, "25", Enter, "33", Enter, "50", Enter, "10", Enter},
     "",
     10},
    {"HighestTwelveAndAHalf",
     {"--generate=10", "--highest=12.5", "--pick=3"},
     GameSetupKeys("12.5", '1', "3", 'n') + Keys{"n", "10", Enter},
     "",
     10},
    {"RunsOutOfGames",
     {"--generate=3", "--highest=2", "--pick=2", "--repeats"},
     GameSetupKeys("2", '1', "2", 'y') + Keys{"n", "3", Enter},
     "tirvo: No other different game could be found.\n",
     2},
    // -5 down to 1 holds seven numbers, too few for a game of eight.
    {"NoNumberLeftForTheGame",
     {"--generate=1", "--highest=-5", "--pick=8"},
     GameSetupKeys("-5", '1', "8", 'n') + Keys{"n", "1", Enter},
     "tirvo: No other different game could be found.\n",
     0},
    {"CappedAtTheCombinations",
     {"--generate=20", "--highest=5", "--pick=3"},
     GameSetupKeys("5", '1', "3", 'n') + Keys{"n", "20", Enter, " "},
     "tirvo: ***Choice more than maximum possible. Will select 10 combinations.***\n",
     10},
};

// GoogleTest finds this through the type of its argument and shows the setup's name in a failure,
// in place of the raw bytes of the struct.
void PrintTo(const Game& setup, std::ostream* out) {
  *out << setup.name;
}

// What the printer got from the player's generation, the clock reading the
// seed's time when the player picks the printer and moving only by the
// program's sleeps.
std::string PrintedListing(const Keys& keys, const platform::TimeOfDay& seed) {
  Session session;
  session.Press(keys);
  // Typing the keys may have moved the clock, so it is set here, just before the key that starts
  // the listing.
  session.Host().StartClockAt(seed);
  session.Press({"p"});
  const std::vector<std::string> jobs = session.Host().PrintJobs();
  // An ASSERT returns without a value and so cannot stand in a function that returns a string; the
  // empty case is handled below instead.
  EXPECT_EQ(jobs.size(), 1u);
  return jobs.empty() ? "" : WithLineFeeds(jobs.front());
}

class ScriptedGeneration : public testing::TestWithParam<Game> {};

TEST_P(ScriptedGeneration, UnderASeedWritesWhatThePrinterGetsWithTheClockStartedThere) {
  const Game& setup = GetParam();
  const std::string printed = PrintedListing(setup.keys, setup.seed);
  // Without this check, two listings that both came out empty would count as equal.
  ASSERT_NE(printed.find(" Pick "), std::string::npos) << printed;
  std::vector<std::string> arguments = setup.options;
  arguments.push_back(SeedOption(setup.seed));
  testing_support::TemporaryDirectory directory;
  const Listed first = RunCommandLine(directory.Path(), arguments);
  EXPECT_EQ(first.outcome.status, 0);
  // Running out of games or cutting the count down is reported on the error stream, while the
  // status stays 0.
  EXPECT_EQ(first.outcome.errors, setup.errors);
  EXPECT_EQ(first.output, printed);
  EXPECT_EQ(GameLines(first.output), setup.games) << first.output;
  // The same seed has to give the same bytes again, so nothing may carry over from the first run,
  // neither in the directory nor in the program's own state.
  const Listed second = RunCommandLine(directory.Path(), arguments);
  EXPECT_EQ(second.output, first.output);
  EXPECT_EQ(second.outcome.errors, first.outcome.errors);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Setups, ScriptedGeneration, testing::ValuesIn(kSetups),
                         [](const testing::TestParamInfo<Game>& s) { return s.param.name; });

TEST(ScriptedGenerationSeed, AnotherSeedOrTheClockGivesOtherGames) {
  testing_support::TemporaryDirectory directory;
  const std::vector<std::string> game{"--generate=10", "--highest=49", "--pick=6"};
  // An empty seed leaves the option out altogether, so the games then depend on the clock.
  auto with = [&](const std::string& seed) {
    std::vector<std::string> arguments = game;
    if (!seed.empty()) arguments.push_back(seed);
    return RunCommandLine(directory.Path(), arguments).output;
  };
  const std::string seeded = with(kSeed);
  // One second's difference is enough for other games.
  EXPECT_NE(with("--seed=20:15:34.47"), seeded);
  EXPECT_NE(with(""), seeded);
}

// What the setup dialogue would not take, and what cannot be meant: one line
// naming the option and why, status 2, nothing listed.
TEST(ScriptedGenerationRefusal, EveryValueTheDialogueWouldRefuseIsAUsageError) {
  struct Refusal {
    std::vector<std::string> arguments;
    std::string said;
  };
  const std::vector<std::string> sixOf49{"--generate=5", "--highest=49", "--pick=6"};
  // The common options go in front, so what a case adds comes second. That is why "--pick=" is
  // reported as given twice and not as lacking its number.
  auto game = [&](std::vector<std::string> more) {
    more.insert(more.begin(), sixOf49.begin(), sixOf49.end());
    return more;
  };
  // The lowest number is judged as text, so "1.0" is refused although it equals 1. Games of 2.5
  // numbers take one key number, since two would leave less than one whole number to draw. "--hi"
  // fits only --highest, while "--h" fits --help as well.
  const std::vector<Refusal> refusals{
      {{"--generate=5", "--pick=6"}, "--generate needs --highest=H"},
      {{"--generate=5", "--highest=49"}, "--generate needs --pick=K"},
      {{"--generate=5", "--highest=0", "--pick=6"}, "--highest=0: the highest number cannot be 0"},
      {{"--generate=5", "--highest=forty", "--pick=6"}, "--highest=forty: 'forty' is not a number"},
      {{"--generate=5", "--highest=  ", "--pick=6"}, "--highest=  : '  ' is not a number"},
      {{"--generate=5", "--highest=999.6", "--pick=6"},
       "--highest=999.6: a number drawn would not fit a game's field (-999 to 999)"},
      {{"--generate=5", "--highest=-1000", "--pick=6"},
       "--highest=-1000: a number drawn would not fit a game's field (-999 to 999)"},
      {game({"--lowest=2"}), "--lowest=2: the lowest number is 0 or 1"},
      {game({"--lowest=1.0"}), "--lowest=1.0: the lowest number is 0 or 1"},
      {{"--generate=5", "--highest=49", "--pick=0.5"}, "--pick=0.5: a game holds 1 to 10 numbers"},
      {{"--generate=5", "--highest=49", "--pick=11"}, "--pick=11: a game holds 1 to 10 numbers"},
      {{"--generate=5", "--highest=49", "--pick=1e9"}, "--pick=1e9: a game holds 1 to 10 numbers"},
      {game({"--key=1,2,3,4,5,6"}),
       "--key=1,2,3,4,5,6: games of 6 numbers take at most 5 key numbers"},
      {{"--generate=5", "--highest=49", "--pick=2.5", "--key=1,2"},
       "--key=1,2: games of 2.5 numbers take at most 1 key number"},
      {{"--generate=5", "--highest=49", "--pick=1", "--key=7"},
       "--key=7: games of 1 number take no key numbers"},
      {game({"--key=25,20"}), "--key=25,20: 25 lies outside zone 1, 1 to 24"},
      {game({"--key=0"}), "--key=0: 0 lies outside zone 1, 1 to 48"},
      {game({"--key=5,seven"}), "--key=5,seven: 'seven' is not a number"},
      {game({"--key=5,"}), "--key=5,: '' is not a number"},
      {{"--generate=5", "--highest=999", "--pick=6", "--key=1,300,600,1000"},
       "--key=1,300,600,1000: 1000 would not fit a game's field (-999 to 999)"},
      {{"--generate=5", "--highest=36", "--lowest=0", "--pick=4", "--key=12,12,36"},
       "--key=12,12,36: 12 is already a key number, and --repeats is not given"},
      {{"--generate=many", "--highest=49", "--pick=6"}, "--generate=many: 'many' is not a number"},
      {game({"--seed=24:00:00.00"}),
       "--seed=24:00:00.00: not a time of day as HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99"},
      {game({"--seed=12:60:00.00"}),
       "--seed=12:60:00.00: not a time of day as HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99"},
      {game({"--seed=8:00:00.00"}),
       "--seed=8:00:00.00: not a time of day as HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99"},
      {game({"--seed=12:00:00"}),
       "--seed=12:00:00: not a time of day as HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99"},
      {game({"--seed=12:00:00.1x"}),
       "--seed=12:00:00.1x: not a time of day as HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99"},
      {{"--generate", "5", "--highest=49", "--pick=6"},
       "--generate names its count: --generate=GAMES"},
      {{"--generate=5", "--highest", "49", "--pick=6"}, "--highest names its number: --highest=H"},
      {game({"--key"}), "--key names its numbers: --key=N,..."},
      {game({"--seed"}), "--seed names its time: --seed=HH:MM:SS.hh"},
      {game({"--save"}), "--save names its file: --save=FILE"},
      {{"--generate=", "--highest=49", "--pick=6"}, "--generate= names no count"},
      {game({"--pick="}), "--pick is given twice"},
      {game({"--key="}), "--key= names no numbers"},
      {game({"--save="}), "--save= names no file"},
      {game({"--repeats=yes"}), "unknown argument '--repeats=yes'"},
      {game({"7"}), "unknown argument '7'"},
      {game({"--view=games.dta"}), "one listing at a time: '--view=games.dta'"},
      {{"--check=games.dta", "--generate=5"}, "one listing at a time: '--generate=5'"},
      {{"--highest=49"}, "--highest goes only with --generate"},
      {{"--view=games.dta", "--save=copy.dta"}, "--save goes only with --generate"},
      {{"--check=games.dta", "7", "--repeats"}, "--repeats goes only with --generate"},
      {{"--seed=12:00:00.00"}, "--seed goes only with --generate"},
      {{"--hi=49", "--h"}, "ambiguous argument '--h': --help or --highest"},
  };
  testing_support::TemporaryDirectory directory;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(testing::PrintToString(r.arguments));
    const Listed listed = RunCommandLine(directory.Path(), r.arguments);
    EXPECT_EQ(listed.outcome.status, 2);
    EXPECT_EQ(listed.outcome.errors, "tirvo: " + r.said + " (tirvo --help lists what it takes)\n");
    // A usage error is found before anything is generated, so not even a heading may appear.
    EXPECT_EQ(listed.output, "");
  }
  // One case above asks for a view together with --save=copy.dta; being refused, it must not have
  // created the file.
  EXPECT_FALSE(fs::exists(directory.Path() / "copy.dta"));
}

// Values the dialogue takes as typed are taken as given.
TEST(ScriptedGenerationRefusal, WhatTheDialogueTakesIsTaken) {
  testing_support::TemporaryDirectory directory;
  // 4.9e1 is 49 in exponent form, and the blanks around 7.5 are dropped. The key numbers 12,12,36,
  // refused above, pass here because --repeats is given. A count of -2 is no error either. The
  // last case shortens its options to starts that fit just one option each.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--generate=2.5", "--highest=4.9e1", "--pick=2.5", "--key= 7.5 "},
           {"--generate=3", "--highest=36", "--lowest=0", "--pick=4", "--key=12,12,36",
            "--repeats"},
           {"--generate=-2", "--highest=49", "--pick=6"},
           {"--gen=1", "--hi=49", "--pi=6", "--low=0", "--rep", "--ke=9", "--se=01:02:03.04"},
       }) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const Listed listed = RunCommandLine(directory.Path(), arguments);
    EXPECT_EQ(listed.outcome.status, 0);
    EXPECT_EQ(listed.outcome.errors, "");
    // Only the heading is looked for, because the clock picks the games in most of these cases and
    // a count below 1 need not list any.
    EXPECT_NE(listed.output.find(" Pick "), std::string::npos) << listed.output;
  }
}

TEST(ScriptedGenerationSave, TheSavedFileViewsAsTheSameGames) {
  testing_support::TemporaryDirectory directory;
  // Key numbers are included so that the save has to carry them as part of the games.
  const Listed generated = RunCommandLine(
      directory.Path(),
      {"--generate=7", "--highest=49", "--pick=6", "--key=5,30", "--save=week.dta", kSeed});
  EXPECT_EQ(generated.outcome.status, 0);
  EXPECT_EQ(generated.outcome.errors, "");
  const Listed viewed = RunCommandLine(directory.Path(), {"--view=week.dta"});
  EXPECT_EQ(viewed.outcome.status, 0);
  // The generated listing ends with one line feed more than the view of the same games.
  EXPECT_EQ(viewed.output + "\n", generated.output);
  const std::string saved = testing_support::ReadFileBytes(directory.Path() / "week.dta");
  // The file opens with a line holding the highest number and the numbers per game. The next line
  // starts the first game with a quotation mark, and the key numbers 5 and 30 lead it, each
  // right-aligned in four columns.
  EXPECT_EQ(saved.rfind(" 49" + std::string(12, ' ') + "6 \r\n\"   5  30", 0), 0u) << saved;
}

TEST(ScriptedGenerationSave, ARefusedSaveSaysWhyWithStatus1AfterTheListing) {
  testing_support::TemporaryDirectory directory;
  // A directory under the name of the save, for the case below that cannot write to it.
  fs::create_directory(directory.Path() / "folder");
  struct Refusal {
    std::string file;
    std::string errors;
    // Tells whether the games were printed before the refusal. A missing directory or a directory
    // in the file's place shows only when saving, after the listing; a name that cannot be shown
    // is refused before it.
    bool listed;
  };
  for (const Refusal& r : std::vector<Refusal>{
           {"no/such/x.dta", "tirvo: cannot save to no/such/x.dta: there is no such directory\n",
            true},
           {"folder", "tirvo: cannot save to folder: it is a directory\n", true},
           {"\xF0\x9F\x8E\xB2.dta",
            "tirvo: cannot save to \xF0\x9F\x8E\xB2.dta: the name holds a character Tirvo "
            "cannot show\n",
            false}}) {
    SCOPED_TRACE(r.file);
    const Listed listed = RunCommandLine(
        directory.Path(), {"--generate=3", "--highest=49", "--pick=6", "--save=" + r.file});
    EXPECT_EQ(listed.outcome.status, 1);
    EXPECT_EQ(listed.outcome.errors, r.errors);
    // Compares two truth values, so a listing that appears where none is expected fails as well.
    EXPECT_EQ(listed.output.find(" Pick 6 of 49") != std::string::npos, r.listed) << listed.output;
  }
}

// A standard output that takes nothing costs no save.
TEST(ScriptedGenerationSave, AListingThatCannotBeWrittenIsSavedAllTheSame) {
  // Writing to this device fails as if the disk were full. It belongs to Linux, so elsewhere the
  // test is skipped rather than failed.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  testing_support::TemporaryDirectory directory;
  shell::CommandLineAnswer answer =
      shell::ReadCommandLine({"--generate=4", "--highest=49", "--pick=6", "--save=games.dta"});
  // Checked before the listing is read through the pointer below.
  ASSERT_TRUE(answer.listing.has_value());
  const Listed listed = testing_support::RunListing(directory.Path(), *answer.listing, "/dev/full");
  EXPECT_EQ(listed.outcome.status, 1);
  // Only the start is compared, because the reason after the colon is the system's wording.
  EXPECT_EQ(listed.outcome.errors.rfind("tirvo: cannot write to standard output: ", 0), 0u)
      << listed.outcome.errors;
  const std::string saved = testing_support::ReadFileBytes(directory.Path() / "games.dta");
  // One line for the setup and one for each of the four games make five, so the save is complete
  // although the listing was lost.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 5) << saved;
}

}  // namespace
