// SPDX-License-Identifier: MIT
#include "setup/game_cap.h"

#include <cmath>

#include "console/console.h"
#include "game/game_setup.h"
#include "odds/combinations.h"

namespace setup {

using game::GameSetup;

void CapGamesAtTheCombinations() {
  GameSetup.poolSize = GameSetup.highest - GameSetup.lowest + 1;
  GameSetup.drawCount = GameSetup.pickCount;
  odds::CountCombinations();
  GameSetup.maxGames = console::kMostGames;
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(GameSetup.combinations);
  }
}

void CapGamesAtTheWheelsCombinations() {
  const float numbers = GameSetup.highest - GameSetup.lowest + 1;
  // With repeats a key number may be drawn again.
  GameSetup.poolSize = GameSetup.allowRepeats != 0 ? numbers : numbers - GameSetup.wheelCount;
  GameSetup.drawCount = GameSetup.pickCount - GameSetup.wheelCount;
  odds::CountCombinations();
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(std::floor(GameSetup.combinations + 0.5));
  }
}

}  // namespace setup
