#pragma once
// Start-up and the main menu's rounds.

#include "shell/program.h"

namespace shell {

// Arms everything, draws the start screen and runs the menu until the
// program leaves (ProgramExit) or restarts (RestartSignal).
[[noreturn]] void StartUp(const Dialogues& dialogues);

}  // namespace shell
