#pragma once
// The whole program, from start-up to the way out.

#include <functional>

#include "console/console.h"

namespace shell {

// The dialogues the main menu runs.
struct Dialogues {
  std::function<void()> generate;
  std::function<void()> check;
  std::function<void()> view;
};

// Runs Tirvo on the PC in use until it leaves; returns how it left.
console::ProgramExit RunProgram();
// The same with other dialogues behind the menu (the tests' own).
console::ProgramExit RunProgram(const Dialogues& dialogues);

}  // namespace shell
