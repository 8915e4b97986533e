// SPDX-License-Identifier: MIT
#pragma once
// The signals that unwind the program's flow past everything in progress,
// each caught in one place.

#include <string>

namespace platform {

// A break key (Ctrl+C, SIGINT) was taken at a key poll or wait: the menu
// loop takes it.
struct BreakSignal {};

// The player asked to leave from where the program cannot take keys (a
// window too small for the screen): the program leaves through its farewell.
struct FarewellRequest {};

// Back to the main menu (failure::kBadFileName): the menu loop takes it.
struct MenuSignal {};

// A fresh start-up (failure::kDivisionByZero or kOverflow): the program's
// restart loop takes it.
struct RestartSignal {};

// The program leaves: the farewell, the untrapped-failure exit, or a
// terminating signal (`signal` != 0). `lastLine` stays readable in the shell;
// `status` is the exit status when no signal ends the program.
struct ProgramExit {
  std::string lastLine;
  int signal = 0;
  int status = 0;
};

// The exit status after the untrapped-failure line.
inline constexpr int kUntrappedStatus = 1;

}  // namespace platform
