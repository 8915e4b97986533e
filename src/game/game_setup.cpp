// SPDX-License-Identifier: MIT
#include "game/game_setup.h"

namespace game {

GameSetupRecord GameSetup;

}  // namespace game
