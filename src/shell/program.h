// SPDX-License-Identifier: MIT
#pragma once
// The whole program, from start-up to the way out.

#include "console/console.h"
#include "shell/menu.h"

namespace shell {

// Runs Tirvo on the PC in use until it leaves; returns how it left.
console::ProgramExit RunProgram();
// The same with other dialogues behind the menu (the tests' own).
console::ProgramExit RunProgram(const Dialogues& dialogues);

}  // namespace shell
