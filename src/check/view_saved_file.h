// SPDX-License-Identifier: MIT
#pragma once
// The main menu's view choice.

namespace check {

// Lists the games of the open saved file, from its heading on, on the
// device the player chooses.
void ListSavedGames();

// Lists a saved file's games, again and again while the player asks.
void ViewSavedFile();

}  // namespace check
