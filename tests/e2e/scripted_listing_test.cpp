// SPDX-License-Identifier: MIT
// The built program's --view and --check, with no terminal anywhere: what
// reaches standard output and standard error, and the exit status.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <string>
#include <vector>

#include "e2e/command.h"
#include "support/file_bytes.h"
#include "support/sanitizer.h"
#include "support/single_byte_locale.h"
#include "support/temporary_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Two games of 6 of 49 as Tirvo saves them.
const std::string kSaved =
    " 49  6 \r\n"
    "\"  12   7  33  41   2  49\"\r\n"
    "\"   1   2   3   4   5   6\"\r\n";

class ScriptedListing : public testing::Test {
 protected:
  void SetUp() override { Write("games.dta", kSaved); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(directory_.Path() / name, std::ios::binary) << bytes;
  }
  // `games` games of 10 of 80.
  void WriteGames(const std::string& name, int games) {
    std::ofstream file(directory_.Path() / name, std::ios::binary);
    file << " 80  10 \r\n";
    for (int i = 0; i < games; ++i) {
      file << "\"   1   2   3   4   5   6   7   8   9" << std::setw(4) << (10 + i % 70) << "\"\r\n";
    }
  }
  std::string PathOf(const std::string& name) const { return (directory_.Path() / name).string(); }
  // Tirvo with `arguments`, in the C.UTF-8 locale.
  CommandResult Tirvo(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), TIRVO_BINARY);
    return RunCommand(arguments, {"LC_ALL=C.UTF-8"});
  }

  // Tirvo with `arguments` under an address-space limit of `kib` KiB, set
  // in the child before it becomes Tirvo.
  CommandResult UnderAddressLimit(rlim_t kib, std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), TIRVO_BINARY);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output = PathOf("limited.out");
    const std::string errors = PathOf("limited.err");
    const rlimit limit{kib * 1024, kib * 1024};
    CommandResult result;
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
          setenv("LC_ALL", "C.UTF-8", 1) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
        _exit(125);
      }
      execv(argv[0], argv.data());
      _exit(126);
    }
    waitpid(child, &result.waitStatus, 0);
    result.output = testing_support::ReadFileBytes(output);
    result.errors = testing_support::ReadFileBytes(errors);
    return result;
  }

  testing_support::TemporaryDirectory directory_;
};

TEST_F(ScriptedListing, TheViewIsThePrintedListingWithLineFeeds) {
  const CommandResult result = Tirvo({"--view=" + PathOf("games.dta")});
  EXPECT_EQ(ExitStatusOf(result), 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output,
            "                                  Pick 6 of 49\n"
            "\n"
            "                             12   7  33  41   2  49\n"
            "                              1   2   3   4   5   6\n");
}

TEST_F(ScriptedListing, TheCheckIsThePrintedMatchListingWithLineFeeds) {
  const std::string name = PathOf("games.dta");
  const CommandResult result = Tirvo({"--check=" + name, "7 12 33", "41", "--", "2", "-49"});
  EXPECT_EQ(ExitStatusOf(result), 0);
  EXPECT_EQ(result.errors, "");
  const std::string checking = "Checking for winners in " + name;
  EXPECT_EQ(result.output,
            "                                  Pick 6 of 49\n"
            "\n"
            "                    The winning numbers are 7 12 33 41 2 -49\n" +
                std::string(51, ' ') + "\n \n" + std::string((80 - checking.size()) / 2, ' ') +
                checking +
                "\n"
                "\n"
                "                      12   7  33  41   2  49        5 Matches\n"
                "                       1   2   3   4   5   6        1 Matches\n"
                "\n");
}

// A line of the listing that a filter can pick: the games that won.
TEST_F(ScriptedListing, APipelineKeepsTheGamesThatMatched) {
  const CommandResult result =
      RunCommand({"bash", "-c",
                  std::string(TIRVO_BINARY) +
                      " --check=\"$1\" 4 5 6 | grep ' Matches$' | grep -vc ' 0 Matches$'",
                  "check", PathOf("games.dta")});
  EXPECT_EQ(result.output, "1\n");
}

TEST_F(ScriptedListing, WhatCannotBeListedIsOneLineWithStatus1) {
  fs::create_directory(directory_.Path() / "folder");
  Write("unfinished.dta", "   \r\n\"   1   2\"\r\n");
  struct Case {
    std::string file;
    std::string errors;
  };
  for (const Case& c : std::vector<Case>{
           {"missing.dta", ": there is no such file"},
           {"folder", ": it is a directory"},
           {"games.dta/", ": it is not an ordinary file"},
       }) {
    SCOPED_TRACE(c.file);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--view=" + PathOf(c.file)},
          std::vector<std::string>{"--check=" + PathOf(c.file), "7"}}) {
      const CommandResult result = Tirvo(arguments);
      EXPECT_EQ(ExitStatusOf(result), 1);
      EXPECT_EQ(result.errors, "tirvo: cannot open " + PathOf(c.file) + c.errors + "\n");
      EXPECT_EQ(result.output, "");
    }
  }
  const CommandResult unfinished = Tirvo({"--view=" + PathOf("unfinished.dta")});
  EXPECT_EQ(ExitStatusOf(unfinished), 1);
  EXPECT_EQ(unfinished.errors,
            "tirvo: " + PathOf("unfinished.dta") + " was not saved completely\n");
}

// A full disk or a reader that went away is no success (the system's words
// for them in the C locale). The listing of ten
// thousand games fills the pipe before `true` could read it, so the write
// meets the closed pipe however the two processes run.
TEST_F(ScriptedListing, AStandardOutputThatTakesNothingIsStatus1WithAMessage) {
  WriteGames("thousand.dta", 10'000);
  const std::string tirvo = std::string(TIRVO_BINARY) + " --view=\"$1\"";
  const CommandResult full =
      RunCommand({"bash", "-c", tirvo + " >/dev/full; echo $?", "view", PathOf("games.dta")},
                 {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(full.output, "1\n");
  EXPECT_EQ(full.errors, "tirvo: cannot write to standard output: No space left on device\n");
  const CommandResult closed = RunCommand(
      {"bash", "-c", tirvo + " | true; echo ${PIPESTATUS[0]}", "view", PathOf("thousand.dta")},
      {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(closed.output, "1\n");
  EXPECT_EQ(closed.errors, "tirvo: cannot write to standard output: Broken pipe\n");
}

// A saved file of any size streams through: the memory of a million games
// is the memory of a hundred.
TEST_F(ScriptedListing, AMillionGamesStreamInTheMemoryOfAHundred) {
  WriteGames("small.dta", 100);
  WriteGames("large.dta", 1'000'000);
  const CommandResult small = Tirvo({"--check=" + PathOf("small.dta"), "7", "12"});
  const CommandResult large = Tirvo({"--check=" + PathOf("large.dta"), "7", "12"});
  ASSERT_EQ(ExitStatusOf(large), 0) << large.errors;
  EXPECT_EQ(std::count(large.output.begin(), large.output.end(), '\n'), 1'000'000 + 8);
  EXPECT_LT(large.peakKib, small.peakKib + 1024) << small.peakKib;
}

// A week's games saved under a seed, the same on a second run, then checked
// after the draw; the cap's warning goes to standard error alone.
TEST_F(ScriptedListing, AWeeksGamesAreSavedThenCheckedAfterTheDraw) {
  const std::vector<std::string> week{"--generate=7", "--highest=49", "--pick=6",
                                      "--seed=19:30:00.00", "--save=" + PathOf("week.dta")};
  const CommandResult first = Tirvo(week);
  ASSERT_EQ(ExitStatusOf(first), 0) << first.errors;
  EXPECT_EQ(first.errors, "");
  EXPECT_EQ(std::count(first.output.begin(), first.output.end(), '\n'), 2 + 7 + 1);
  EXPECT_EQ(Tirvo(week).output, first.output);
  const CommandResult checked = Tirvo({"--check=" + PathOf("week.dta"), "7 12 20 33 41 45"});
  EXPECT_EQ(ExitStatusOf(checked), 0) << checked.errors;
  EXPECT_EQ(std::count(checked.output.begin(), checked.output.end(), '\n'), 7 + 8);

  const CommandResult capped = Tirvo({"--generate=20", "--highest=5", "--pick=3"});
  EXPECT_EQ(ExitStatusOf(capped), 0);
  EXPECT_EQ(capped.errors,
            "tirvo: ***Choice more than maximum possible. Will select 10 combinations.***\n");
  EXPECT_EQ(std::count(capped.output.begin(), capped.output.end(), '\n'), 2 + 10 + 1);

  const CommandResult refused = Tirvo({"--generate=5", "--highest=49", "--pick=11"});
  EXPECT_EQ(ExitStatusOf(refused), 2);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "tirvo: --pick=11: a game holds 1 to 10 numbers (tirvo --help lists what it takes)\n");
}

// The name on the command line is the locale's bytes: in a single-byte
// locale é.dta is one byte more than its ASCII, and opens; in UTF-8 and C
// that byte is no character, and the name is refused.
TEST_F(ScriptedListing, ANameIsReadInTheLocalesCharacterSet) {
  std::string why;
  const std::optional<testing_support::MadeLocale> locale = testing_support::SingleByteLocale(why);
  if (!locale) GTEST_SKIP() << why;
  Write("\xE9.dta", kSaved);
  const std::string file = PathOf("\xE9.dta");
  const std::string latin9 = "LC_ALL=" + locale->name;
  const std::string path = "LOCPATH=" + locale->directory.string();
  const CommandResult listed = RunCommand({TIRVO_BINARY, "--view=" + file}, {latin9, path});
  EXPECT_EQ(ExitStatusOf(listed), 0) << listed.errors;
  EXPECT_EQ(listed.output, Tirvo({"--view=" + PathOf("games.dta")}).output);
  const CommandResult checked = RunCommand({TIRVO_BINARY, "--check=" + file, "12"}, {latin9, path});
  EXPECT_EQ(ExitStatusOf(checked), 0) << checked.errors;
  for (const char* other : {"LC_ALL=C.UTF-8", "LC_ALL=C", "LC_ALL=POSIX"}) {
    SCOPED_TRACE(other);
    const CommandResult refused = RunCommand({TIRVO_BINARY, "--view=" + file}, {other, path});
    EXPECT_EQ(ExitStatusOf(refused), 1);
    EXPECT_EQ(refused.errors,
              "tirvo: cannot open " + file + ": the name holds a character Tirvo cannot show\n");
  }
}

// Address-space limits from the lowest at which Tirvo starts at all (its
// --version) up to where the listing runs three steps in a row: every step
// lists the whole file, or ends with status 1 and one line that says memory
// ran out, never with the abort of an uncaught exception.
TEST_F(ScriptedListing, MemoryRunningOutIsOneLineWithStatus1) {
  if (testing_support::kSanitizerReservesAddressSpace)
    GTEST_SKIP() << "the sanitizer needs the room";
  WriteGames("many.dta", 2000);
  const std::string file = PathOf("many.dta");
  rlim_t lowest = 1024;
  while (lowest < 256 * 1024 && ExitStatusOf(UnderAddressLimit(lowest, {"--version"})) != 0) {
    lowest += 64;
  }
  ASSERT_LT(lowest, 256u * 1024) << "--version never started";
  const std::vector<std::string> said = {
      "tirvo: cannot open " + file + ": there is not enough memory\n",
      "tirvo: cannot read " + file + ": there is not enough memory\n",
      "tirvo: cannot list " + file + ": there is not enough memory\n",
      "tirvo: cannot write to standard output: there is not enough memory\n"};
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--view=" + file},
        std::vector<std::string>{"--check=" + file, "1", "2", "3"}}) {
    SCOPED_TRACE(arguments.front());
    const std::string whole = Tirvo(arguments).output;
    int saidSo = 0;
    int ranInARow = 0;
    for (rlim_t kib = lowest; ranInARow < 3 && kib < lowest + 64 * 1024; kib += 16) {
      SCOPED_TRACE(testing::Message() << "ulimit -v " << kib);
      const CommandResult result = UnderAddressLimit(kib, arguments);
      ASSERT_TRUE(WIFEXITED(result.waitStatus))
          << "ended by signal " << WTERMSIG(result.waitStatus) << ": " << result.errors;
      if (ExitStatusOf(result) == 0) {
        ++ranInARow;
        EXPECT_TRUE(result.output == whole);
        continue;
      }
      ranInARow = 0;
      EXPECT_EQ(ExitStatusOf(result), 1);
      EXPECT_NE(std::find(said.begin(), said.end(), result.errors), said.end()) << result.errors;
      ++saidSo;
    }
    EXPECT_EQ(ranInARow, 3);
    EXPECT_GT(saidSo, 0);
  }
}

}  // namespace
}  // namespace e2e
