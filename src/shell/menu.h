#pragma once
// Start-up, the main menu and the way back to it.

#include "shell/program.h"

namespace shell {

// Arms everything, draws the start screen and runs the menu until the
// program leaves (ProgramExit) or restarts (RestartSignal).
[[noreturn]] void StartUp(const Dialogues& dialogues);
// The logo, the authorship line, the choices and the frame, on page 0.
void DrawMenuScreen();
// Closes every file, clears the work page and shows the menu page.
void ReturnToMenu();
// Discards all state before a fresh start-up.
void RestartProgram();
// The farewell: the goodbye line on a blank page 0, and the program leaves.
[[noreturn]] void SayGoodbye();
// A break key: the work page written to and shown, everything abandoned.
void BreakKeyHandler();

}  // namespace shell
