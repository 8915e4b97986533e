// SPDX-License-Identifier: MIT
// The plain loop counts what the program's check counts, game by game, on
// files the benchmarks' maker wrote and on games written to catch a loose
// comparison.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_host.h"
#include "listing/saved_file.h"
#include "plain_match_loop.h"
#include "platform/pc/pc.h"
#include "saved_file_maker.h"
#include "shell/program.h"
#include "support/temporary_directory.h"

namespace bench {
namespace {

using testing_support::TemporaryDirectory;

const std::string kFileName = "CHECK.DTA";

// The match counts of the program's check, read off its last screen.
std::vector<int> ProgramCounts(const TemporaryDirectory& directory,
                               const std::vector<std::string>& winning) {
  std::string keys = "c" + kFileName + "\r";
  for (const std::string& number : winning) keys += number + "\r";
  keys += "\ry s ";
  BenchHost host(directory.Path(), ClockKind::stepped);
  std::vector<int> counts;
  host.OnWait([&counts](const platform::TextScreen& screen) {
    const int page = screen.ShownPage();
    if (screen.RowText(page, 25).find("Press any key to return") == std::string::npos) return;
    counts.clear();
    for (int row = 1; row < 25; ++row) {
      const std::string text = screen.RowText(page, row);
      const std::size_t matches = text.find(" Matches");
      if (matches == std::string::npos) continue;
      counts.push_back(std::stoi(text.substr(text.rfind(' ', matches - 1) + 1)));
    }
  });
  platform::Pc pc(host);
  platform::PcInUse inUse(pc);
  host.Script(keys);
  shell::RunProgram();
  return counts;
}

TEST(PlainMatchLoop, CountsTheGamesOfTheMakersFileAsTheCheckDoes) {
  TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path() / kFileName;
  WriteTenNumberGames(path, 12);
  const PlainCounts plain = CountMatches(path.c_str(), TwentyWinningNumbers(), true);
  EXPECT_EQ(plain.games, 12);
  EXPECT_GT(plain.matches, 0);
  EXPECT_EQ(plain.perGame, ProgramCounts(directory, TwentyWinningNumbers()));
}

TEST(PlainMatchLoop, ComparesTheNumbersAsTypedWithBlanksAround) {
  TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path() / kFileName;
  {
    std::ofstream file(path, std::ios::binary);
    file << listing::HeadingLine(100, 6) << "\r\n";
    for (const char* game :
         {"  12   7  33  41   2  49", "  17  71   1  10  11  12", "   1   2   3   4   5   6",
          " 100  99  98  97  96  95", "  07  20  30  40  50  60"}) {
      file << listing::GameLine(game) << "\r\n";
    }
    file << "\r\n";  // a line without a game
  }
  const std::vector<std::string> winning{"7", "07", "12", "12", "49", "1", "100"};
  const PlainCounts plain = CountMatches(path.c_str(), winning, true);
  // 7 not in 17 or 71, 07 only as typed, 12 typed twice counts twice, the
  // first and last numbers found with the blanks put around the game.
  EXPECT_EQ(plain.perGame, (std::vector<int>{4, 3, 1, 1, 1}));
  EXPECT_EQ(plain.matches, 10);
  EXPECT_EQ(plain.perGame, ProgramCounts(directory, winning));
}

TEST(SavedFileMaker, WritesEmptyLinesAfterTheHeadingUpToTheSize) {
  TemporaryDirectory directory;
  const std::filesystem::path path = directory.Path() / kFileName;
  WriteEmptyLines(path, 3'000'000);
  std::ifstream file(path, std::ios::binary);
  std::string heading;
  std::getline(file, heading);
  EXPECT_EQ(heading, listing::HeadingLine(80, 10) + "\r");
  EXPECT_EQ(std::filesystem::file_size(path), heading.size() + 1 + 3'000'000);
  EXPECT_EQ(CountMatches(path.c_str(), TwentyWinningNumbers(), false).games, 0);
}

}  // namespace
}  // namespace bench
