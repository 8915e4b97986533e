// SPDX-License-Identifier: MIT
#include "shell/restart_program.h"

#include "console/all_files.h"
#include "console/run_state.h"
#include "game/game_setup.h"
#include "shell/banner_text.h"

namespace shell {

// Abandons the open channels first, then resets the run state, the game setup and the banner
// reader.
void RestartProgram() {
  console::AbandonAllFiles();
  console::RunState.Reset();
  game::GameSetup = game::GameSetupRecord{};
  SetBannerReader(1);
}

}  // namespace shell
