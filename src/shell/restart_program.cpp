#include "shell/restart_program.h"

#include "console/all_files.h"
#include "console/run_state.h"
#include "setup/game_setup.h"
#include "shell/banner_text.h"

namespace shell {

void RestartProgram() {
  console::AbandonAllFiles();
  console::RunState.Reset();
  setup::GameSetup = setup::GameSetupRecord{};
  SetBannerReader(1);
}

}  // namespace shell
