// SPDX-License-Identifier: MIT
#include "setup/game_cap.h"

#include <cmath>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"
#include "odds/combinations.h"

namespace setup {

using game::GameSetup;
using game::Stored;

// Sets the pool and draw sizes in GameSetup, has the combinations counted from them, then lowers
// maxGames where the count is smaller. The plain cap has to run before the wheel's. It sets
// maxGames back to console::kMostGames first, while the wheel's only lowers the value it finds.
void CapGamesAtTheCombinations() {
  GameSetup.poolSize = game::NumbersToChooseFrom();
  GameSetup.drawCount = GameSetup.pickCount;
  odds::CountCombinations();
  GameSetup.maxGames = console::kMostGames;
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(GameSetup.combinations);
  }
}

void CapGamesAtTheWheelsCombinations() {
  const float numbers = game::NumbersToChooseFrom();
  // With repeats a key number may be drawn again.
  GameSetup.poolSize =
      GameSetup.allowRepeats != 0 ? numbers : Stored(numbers - GameSetup.wheelCount);
  // With 6 picks and 2 key numbers, 4 are left to draw.
  GameSetup.drawCount = Stored(GameSetup.pickCount - GameSetup.wheelCount);
  odds::CountCombinations();
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(std::floor(Stored(GameSetup.combinations + 0.5)));
  }
}

}  // namespace setup
