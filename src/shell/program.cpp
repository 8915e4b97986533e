#include "shell/program.h"

#include "check/saved_file_dialogues.h"
#include "generate/random_source.h"
#include "setup/game_setup.h"
#include "shell/console.h"
#include "shell/menu.h"
#include "shell/recovery.h"

namespace shell {

namespace {

// A request to leave from anywhere goes out as the menu's exit choice does.
[[noreturn]] void StartUpUntilItLeaves(const Dialogues& dialogues) {
  try {
    StartUp(dialogues);
  } catch (const platform::FarewellRequest&) {
    SayGoodbye();
  }
}

}  // namespace

platform::ProgramExit RunProgram() {
  return RunProgram({setup::RunGameSetup, check::EnterWinningNumbers, check::ViewSavedFile});
}

platform::ProgramExit RunProgram(const Dialogues& dialogues) {
  // Every run starts from nothing, the random source included.
  RestartProgram();
  generate::RandomSource = {};
  for (;;) {
    try {
      StartUpUntilItLeaves(dialogues);
    } catch (const RestartSignal&) {
      RestartProgram();
    } catch (const platform::ProgramExit& exit) {
      AbandonAllFiles();
      return exit;
    }
  }
}

}  // namespace shell
