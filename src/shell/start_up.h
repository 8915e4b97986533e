// SPDX-License-Identifier: MIT
#pragma once
// Start-up: the start screen, then the main menu.

#include "shell/menu.h"

namespace shell {

// Arms everything, draws the start screen and runs the menu until the
// program leaves (ProgramExit) or restarts (RestartSignal).
[[noreturn]] void StartUp(const Dialogues& dialogues);

}  // namespace shell
