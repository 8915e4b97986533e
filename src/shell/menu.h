// SPDX-License-Identifier: MIT
#pragma once
// The main menu: its page, its keys and the dialogues they start.

#include <functional>

namespace shell {

// The dialogues the main menu runs.
struct Dialogues {
  std::function<void()> generate;
  std::function<void()> check;
  std::function<void()> view;
};

// The logo, the authorship line, the choices and the frame, on page 0.
void DrawMenuScreen();
// The menu for the whole run: a key, its dialogue and back, until the
// program leaves (ProgramExit) or restarts (RestartSignal).
[[noreturn]] void RunMenu(const Dialogues& dialogues);

}  // namespace shell
