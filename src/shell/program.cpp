// SPDX-License-Identifier: MIT
#include "shell/program.h"

#include "check/view_saved_file.h"
#include "check/winning_numbers.h"
#include "console/all_files.h"
#include "generate/random_source.h"
#include "shell/generate_round.h"
#include "shell/restart_program.h"
#include "shell/say_goodbye.h"
#include "shell/start_up.h"

namespace shell {

namespace {

// A request to leave from anywhere goes out as the menu's exit choice does.
[[noreturn]] void StartUpUntilItLeaves(const Dialogues& dialogues) {
  try {
    StartUp(dialogues);
  } catch (const console::FarewellRequest&) {
    SayGoodbye();
  }
}

}  // namespace

console::ProgramExit RunProgram() {
  return RunProgram({RunGenerateRound, check::EnterWinningNumbers, check::ViewSavedFile});
}

console::ProgramExit RunProgram(const Dialogues& dialogues) {
  // Every run starts from nothing, the random source included.
  RestartProgram();
  generate::RandomSource = {};
  for (;;) {
    try {
      StartUpUntilItLeaves(dialogues);
    } catch (const console::RestartSignal&) {
      RestartProgram();
    } catch (const console::ProgramExit& exit) {
      console::AbandonAllFiles();
      return exit;
    }
  }
}

}  // namespace shell
