// The built program's --view and --check, with no terminal anywhere: what
// reaches standard output and standard error, and the exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "e2e/command.h"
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
           {"folder", ": it is not an ordinary file"},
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

}  // namespace
}  // namespace e2e
