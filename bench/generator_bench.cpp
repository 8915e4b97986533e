// SPDX-License-Identifier: MIT
// Making games, in the program's own process: processor time with a clock
// that moves by one hundredth at every reading, wall time with the real
// clock, processor time with the real clock for 10 and for 100 games, and
// the share of a core that a search finding no further game uses.

#include <benchmark/benchmark.h>

#include "bench_host.h"
#include "console/console.h"
#include "game/game_setup.h"
#include "generate/generate_games.h"
#include "generate/random_source.h"
#include "platform/pc/pc.h"
#include "shell/restart_program.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

struct Game {
  float highest;
  float pickCount;
  float games = 100;
  float lowest = 1;
  float allowRepeats = 0;
};

// Only two numbers: once both stand in the games made, every other game
// counts as a repeat, and the search for the next runs until it gives up.
constexpr Game kExhausted{2, 2, 3, 1, 1};

void SetUp(const Game& game) {
  shell::RestartProgram();
  console::RunState.numberField = "    ";
  game::GameSetupRecord& setup = game::GameSetup;
  setup.highest = game.highest;
  setup.lowest = game.lowest;
  setup.pickCount = game.pickCount;
  setup.allowRepeats = game.allowRepeats;
  setup.wheelCount = 0;
  setup.maxGames = game.games;
  setup.gamesWanted = game.games;
}

// With `realSleeps` the program's own waits take their time, as on a terminal.
void Generate(benchmark::State& state, Game game, ClockKind clock, bool realSleeps, bool runsOut) {
  TemporaryDirectory directory;
  BenchHost host(directory.Path(), clock);
  if (realSleeps) host.SleepForReal();
  platform::Pc pc(host);
  platform::PcInUse inUse(pc);
  for (auto _ : state) {
    SetUp(game);
    generate::RandomSource = {};
    host.ResetClock();
    // The screen as the device, then the key that ends "Done. Press any key".
    host.Script("s ");
    generate::GenerateGames();
    // A search that runs out stops short of the games asked for.
    const bool allMade = game::GameSetup.gamesWanted == game.games;
    if (allMade == runsOut) {
      state.SkipWithError(runsOut ? "the search found every game" : "fewer games were made");
      break;
    }
  }
}

void GenerateHundredGames(benchmark::State& state, Game game, ClockKind clock) {
  Generate(state, game, clock, false, false);
}

void GenerateOnRealClock(benchmark::State& state, Game game) {
  Generate(state, game, ClockKind::real, true, false);
}

void ExhaustedSearch(benchmark::State& state) {
  Generate(state, kExhausted, ClockKind::real, true, true);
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
// Each run sleeps through the half second of the listing's hint.
BENCHMARK_CAPTURE(GenerateOnRealClock, 10_games, Game{49, 6, 10})->Apply(Hundred)->Iterations(2);
BENCHMARK_CAPTURE(GenerateOnRealClock, 100_games, Game{49, 6, 100})->Apply(Hundred)->Iterations(2);
// Its whole run, the listing's hint included; about 5.5 s each.
BENCHMARK(ExhaustedSearch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace bench
