// SPDX-License-Identifier: MIT
// The benchmark measures what it claims: the pty reader rebuilds the start
// screen both programs really showed, and the typical run really ran.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/file_bytes.h"
#include "terminal_measures.h"

namespace bench {
namespace {

std::string GoldenStartScreen() {
  return testing_support::ReadFileBytes(TIRVO_GOLDEN_START_SCREEN);
}

struct Program {
  const char* name;
  const char* path;
  const char* leaveKeys;
};

// Names the case in the test's output instead of its bytes.
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

class StartScreenMeasure : public testing::TestWithParam<Program> {};

TEST_P(StartScreenMeasure, RebuildsTheGoldenStartScreenInYellowOnBlue) {
  const StartScreen screen = MeasureStartScreen(GetParam().path, GetParam().leaveKeys);
  EXPECT_EQ(screen.text, GoldenStartScreen());
  EXPECT_TRUE(IsTheStartScreen(screen.text));
  EXPECT_TRUE(screen.yellowOnBlue);
  EXPECT_GT(screen.startUp.count(), 0);
  EXPECT_GT(screen.peakKib, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, StartScreenMeasure,
                         testing::Values(Program{"Installed", TIRVO_INSTALLED, "e"},
                                         Program{"Packaged", TIRVO_PACKAGED, "e"},
                                         Program{"Reference", TIRVO_REFERENCE, "q"}),
                         [](const testing::TestParamInfo<Program>& program) {
                           return std::string(program.param.name);
                         });

TEST(TypicalRunMeasure, GoesAllTheWayAndSavesTheTenGames) {
  const TypicalRun run = RunTypicalRun(TIRVO_INSTALLED, 10);
  std::istringstream lines(run.savedFile);
  std::vector<std::string> saved;
  for (std::string line; std::getline(lines, line);) saved.push_back(line);
  ASSERT_EQ(saved.size(), 11u) << run.savedFile;
  EXPECT_EQ(saved[0], " 49" + std::string(12, ' ') + "6 \r");
  for (std::size_t i = 1; i < saved.size(); ++i) EXPECT_EQ(saved[i].size(), 27u) << saved[i];
  EXPECT_GT(run.listingBytes, 0u);
  EXPECT_GT(run.bytes, run.listingBytes);
  EXPECT_GT(run.peakKib, 0);
}

// The measure itself waits for every echo and every erasure it counts.
TEST(KeyEchoMeasure, SeesEachDigitEchoedAndTakenBackByEveryProgram) {
  for (const KeyEcho echo : {MeasureKeyEcho(TIRVO_INSTALLED, 5), MeasureKeyEcho(TIRVO_PACKAGED, 5),
                             MeasureReferenceKeyEcho(TIRVO_REFERENCE_ECHO, 5)}) {
    EXPECT_GT(echo.latencyMilliseconds, 0);
    EXPECT_GT(echo.processorMicrosecondsPerKey, 0);
  }
}

struct Build {
  const char* path;
  bool runtimeShared;
};

// Each build is accounted in full, and is linked as its row in the table says.
TEST(MenuMemoryMeasure, AccountsEveryResidentKibAndSeesHowTheRuntimeIsLinked) {
  for (const Build build : {Build{TIRVO_INSTALLED, false}, Build{TIRVO_PACKAGED, true}}) {
    SCOPED_TRACE(build.path);
    const MemoryBreakdown memory = MeasureMenuMemory(build.path);
    EXPECT_EQ(memory.binary, std::filesystem::canonical(build.path).string());
    long sum = 0;
    bool binary = false;
    bool libstdcxx = false;
    for (const auto& [name, kib] : memory.kibByMapping) {
      sum += kib;
      binary = binary || (name == "the binary" && kib > 0);
      libstdcxx = libstdcxx || name == "libstdc++";
    }
    EXPECT_TRUE(binary);
    EXPECT_GT(memory.totalKib, 0);
    EXPECT_EQ(sum, memory.totalKib);
    EXPECT_EQ(memory.cxxRuntimeShared, build.runtimeShared);
    EXPECT_EQ(libstdcxx, build.runtimeShared);
  }
}

}  // namespace
}  // namespace bench
