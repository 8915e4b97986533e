#pragma once
// The main menu's page and the way back to it.

namespace shell {

// The logo, the authorship line, the choices and the frame, on page 0.
void DrawMenuScreen();
// Closes every file, clears the work page and shows the menu page.
void ReturnToMenu();

}  // namespace shell
