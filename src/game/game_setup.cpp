// SPDX-License-Identifier: MIT
#include "game/game_setup.h"

#include "game/stored.h"

namespace game {

GameSetupRecord GameSetup;

// With highest 49 and lowest 1, the steps give 48, then 49.
float NumbersToChooseFrom() {
  return Stored(Stored(GameSetup.highest - GameSetup.lowest) + 1);
}

}  // namespace game
