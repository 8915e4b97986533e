// The check of a saved file of 100 games of 10 numbers against 20 winning
// numbers, the whole menu choice driven as a player drives it: "c", the file
// name, the numbers, "y", the screen, the closing key.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_host.h"
#include "platform/pc.h"
#include "shell/program.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

constexpr int kGames = 100;
constexpr int kNumbers = 10;
constexpr int kHighest = 80;
constexpr int kWinningNumbers = 20;
const std::string kFileName = "CHECK.DTA";

std::string Field(int number) {
  const std::string digits = " " + std::to_string(number);
  return std::string(4 - digits.size(), ' ') + digits;
}

// Games of distinct numbers from 1 to 80, in the saved file's format.
void WriteSavedFile(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  file << " 80" << std::string(11, ' ') << " 10 \r\n";
  unsigned state = 12345;
  for (int game = 0; game < kGames; ++game) {
    std::string text;
    while (static_cast<int>(text.size()) < 4 * kNumbers) {
      state = state * 1103515245u + 12345u;
      const std::string field = Field(static_cast<int>((state >> 16) % kHighest) + 1);
      if (text.find(field) == std::string::npos) text += field;
    }
    file << '"' << text << "\"\r\n";
  }
}

std::string CheckKeys() {
  std::string keys = "c" + kFileName + "\r";
  for (int n = 1; n <= kWinningNumbers; ++n) keys += std::to_string(n * 4 - 1) + "\r";
  return keys + "\r" + "y" + "s" + " ";
}

bool ShowsTheMatchListing(const platform::TextScreen& screen) {
  const int page = screen.ShownPage();
  if (screen.RowText(page, 25).find("Press any key to return to opening menu.") ==
      std::string::npos) {
    return false;
  }
  for (int row = 1; row < 25; ++row) {
    if (screen.RowText(page, row).find(" Matches") != std::string::npos) return true;
  }
  return false;
}

void CheckHundredGames(benchmark::State& state) {
  TemporaryDirectory directory;
  WriteSavedFile(directory.Path() / kFileName);
  BenchHost host(directory.Path(), ClockKind::stepped);
  bool listed = false;
  host.OnWait([&listed](const platform::TextScreen& screen) {
    listed = listed || ShowsTheMatchListing(screen);
  });
  const std::string keys = CheckKeys();
  for (auto _ : state) {
    listed = false;
    platform::Pc pc(host);
    platform::PcInUse inUse(pc);
    host.Script(keys);
    shell::RunProgram();
    if (!listed) {
      state.SkipWithError("the check did not list the games");
      break;
    }
  }
}

}  // namespace

BENCHMARK(CheckHundredGames)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace bench
