// SPDX-License-Identifier: MIT
// The view and the check of saved files, each menu choice driven as a
// player drives it, on a host whose keyboard polls find no key: a file of
// 100 games and one of 100,000 games of 10 numbers checked against 20
// winning numbers, the large file viewed, a file of 100 MB of empty lines
// viewed, and the plain loop that reads the large file as the floor.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_host.h"
#include "plain_match_loop.h"
#include "platform/pc/pc.h"
#include "saved_file_maker.h"
#include "shell/program.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

constexpr int kHundred = 100;
constexpr int kLarge = 100'000;
constexpr std::size_t kEmptyLineBytes = 100'000'000;
const std::string kFileName = "CHECK.DTA";

std::string CheckKeys() {
  std::string keys = "c" + kFileName + "\r";
  for (const std::string& number : TwentyWinningNumbers()) keys += number + "\r";
  return keys + "\r" + "y" + "s" + " ";
}

std::string ViewKeys() {
  return "v" + kFileName + "\r" + "s" + "q";
}

bool RowHas(const platform::TextScreen& screen, int row, const std::string& text) {
  return screen.RowText(screen.ShownPage(), row).find(text) != std::string::npos;
}

bool ShowsTheMatchListing(const platform::TextScreen& screen) {
  if (!RowHas(screen, 25, "Press any key to return to opening menu.")) return false;
  for (int row = 1; row < 25; ++row) {
    if (RowHas(screen, row, " Matches")) return true;
  }
  return false;
}

bool ShowsTheViewChoices(const platform::TextScreen& screen) {
  return RowHas(screen, 25, "<R>epeat output       <Q>uit");
}

// Runs the program on `keys` for every iteration; an error unless the
// screen it waited on at some point was `finished`.
void RunChoice(benchmark::State& state, const TemporaryDirectory& directory,
               const std::string& keys, bool (*finished)(const platform::TextScreen&)) {
  BenchHost host(directory.Path(), ClockKind::stepped);
  bool done = false;
  host.OnWait(
      [&done, finished](const platform::TextScreen& screen) { done = done || finished(screen); });
  for (auto _ : state) {
    done = false;
    platform::Pc pc(host);
    platform::PcInUse inUse(pc);
    host.Script(keys);
    shell::RunProgram();
    if (!done) {
      state.SkipWithError("the listing did not come to its end");
      break;
    }
  }
}

void CheckHundredGames(benchmark::State& state) {
  TemporaryDirectory directory;
  WriteTenNumberGames(directory.Path() / kFileName, kHundred);
  RunChoice(state, directory, CheckKeys(), ShowsTheMatchListing);
}

void CheckLargeFile(benchmark::State& state) {
  TemporaryDirectory directory;
  WriteTenNumberGames(directory.Path() / kFileName, kLarge);
  RunChoice(state, directory, CheckKeys(), ShowsTheMatchListing);
}

void ViewLargeFile(benchmark::State& state) {
  TemporaryDirectory directory;
  WriteTenNumberGames(directory.Path() / kFileName, kLarge);
  RunChoice(state, directory, ViewKeys(), ShowsTheViewChoices);
}

void ViewEmptyLines(benchmark::State& state) {
  TemporaryDirectory directory;
  WriteEmptyLines(directory.Path() / kFileName, kEmptyLineBytes);
  RunChoice(state, directory, ViewKeys(), ShowsTheViewChoices);
}

void PlainLoopLargeFile(benchmark::State& state) {
  TemporaryDirectory directory;
  const std::string path = (directory.Path() / kFileName).string();
  WriteTenNumberGames(path, kLarge);
  const std::vector<std::string> winning = TwentyWinningNumbers();
  for (auto _ : state) {
    const PlainCounts counts = CountMatches(path.c_str(), winning, false);
    // A copy: DoNotOptimize of a constant is deprecated in newer releases.
    auto matches = counts.matches;
    benchmark::DoNotOptimize(matches);
    if (counts.games != kLarge) {
      state.SkipWithError("the plain loop did not read every game");
      break;
    }
  }
}

void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(CheckHundredGames)->Apply(Repeated);
BENCHMARK(CheckLargeFile)->Apply(Repeated)->Iterations(1);
BENCHMARK(ViewLargeFile)->Apply(Repeated)->Iterations(1);
BENCHMARK(PlainLoopLargeFile)->Apply(Repeated);
// Tens of seconds today: one run.
BENCHMARK(ViewEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace bench
