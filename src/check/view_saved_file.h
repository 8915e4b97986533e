#pragma once
// The main menu's view choice.

namespace check {

// Lists a saved file's games, again and again while the player asks.
void ViewSavedFile();

}  // namespace check
