// SPDX-License-Identifier: MIT
#include "odds/combinations.h"

#include <cmath>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"

namespace odds {

namespace {

using game::Stored;

// The last pass of a loop over 1 to drawCount - 1; range-checked, since
// drawCount is a float.
int LastPass(float drawCount) {
  return console::CheckedInt(std::floor(Stored(static_cast<double>(drawCount) - 1)));
}

// A count beyond the range of 64-bit floating point is the overflow failure.
void StoreCount(double count) {
  const double stored = Stored(count);
  if (!std::isfinite(stored)) console::Raise(console::failure::kOverflow);
  game::GameSetup.combinations = stored;
}

// The factor of an ordered draw for pass i. A pool one short of the draw
// multiplies by 1 there, so drawing n + 1 of n gives n! rather than 0.
// Swapped, the arguments would convert between float and int, which
// -Wconversion makes an error.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
int ArrangementFactor(float poolSize, int pass) {
  const double pool = static_cast<double>(poolSize);
  if (pool > pass) return console::CheckedInt(std::round(Stored(pool - pass)));
  if (pool == pass) return 1;
  return 0;
}

}  // namespace

void CountCombinations() {
  const game::DoubleSteps steps;
  auto& game = game::GameSetup;
  // Multisets of k out of n are as many as the sets of k out of n + k - 1.
  if (game.allowRepeats != 0) game.poolSize = Stored(Stored(game.poolSize + game.drawCount) - 1);
  const double pool = static_cast<double>(game.poolSize);
  const int last = LastPass(game.drawCount);

  double fallingProduct = pool;
  for (int i = 1; i <= last; ++i) fallingProduct = Stored(fallingProduct * Stored(pool - i));
  double factorial = static_cast<double>(game.drawCount);
  for (int i = last; i >= 1; --i) factorial = Stored(factorial * i);

  StoreCount(fallingProduct / factorial);
}

void CountArrangements() {
  const auto& game = game::GameSetup;
  if (game.allowRepeats != 0) {
    StoreCount(std::pow(static_cast<double>(game.poolSize), static_cast<double>(game.drawCount)));
    return;
  }
  const game::DoubleSteps steps;
  double count = static_cast<double>(game.poolSize);
  const int last = LastPass(game.drawCount);
  for (int i = 1; i <= last; ++i) count = Stored(count * ArrangementFactor(game.poolSize, i));
  StoreCount(count);
}

}  // namespace odds
