// Making 100 games, in the program's own process: processor time with a
// clock that moves by one hundredth at every reading, wall time with the
// real clock.

#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "console/console.h"
#include "generate/generate_games.h"
#include "generate/random_source.h"
#include "platform/pc.h"
#include "setup/game_setup.h"
#include "shell/restart_program.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

constexpr float kGames = 100;

struct Game {
  float highest;
  float pickCount;
};

void SetUp(const Game& game) {
  shell::RestartProgram();
  console::RunState.numberField = "    ";
  setup::GameSetupRecord& setup = setup::GameSetup;
  setup.highest = game.highest;
  setup.lowest = 1;
  setup.pickCount = game.pickCount;
  setup.allowRepeats = 0;
  setup.wheelCount = 0;
  setup.maxGames = kGames;
  setup.gamesWanted = kGames;
}

void GenerateHundredGames(benchmark::State& state, Game game, ClockKind clock) {
  TemporaryDirectory directory;
  BenchHost host(directory.Path(), clock);
  platform::Pc pc(host);
  platform::PcInUse inUse(pc);
  for (auto _ : state) {
    SetUp(game);
    generate::RandomSource = {};
    host.ResetClock();
    // The screen as the device, then the key that ends "Done. Press any key".
    host.Script("s ");
    generate::GenerateGames();
    if (setup::GameSetup.gamesWanted != kGames) {
      state.SkipWithError("fewer than 100 games were made");
      break;
    }
  }
}

void Hundred(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK_CAPTURE(GenerateHundredGames, 6_of_49_stepped, Game{49, 6}, ClockKind::stepped)
    ->Apply(Hundred);
BENCHMARK_CAPTURE(GenerateHundredGames, 10_of_80_stepped, Game{80, 10}, ClockKind::stepped)
    ->Apply(Hundred);
BENCHMARK_CAPTURE(GenerateHundredGames, 1_of_100_stepped, Game{100, 1}, ClockKind::stepped)
    ->Apply(Hundred);
BENCHMARK_CAPTURE(GenerateHundredGames, 6_of_49_real, Game{49, 6}, ClockKind::real)
    ->Apply(Hundred)
    ->UseRealTime();
BENCHMARK_CAPTURE(GenerateHundredGames, 10_of_80_real, Game{80, 10}, ClockKind::real)
    ->Apply(Hundred)
    ->UseRealTime();
BENCHMARK_CAPTURE(GenerateHundredGames, 1_of_100_real, Game{100, 1}, ClockKind::real)
    ->Apply(Hundred)
    ->UseRealTime();

}  // namespace bench
