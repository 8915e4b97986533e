// SPDX-License-Identifier: MIT
#pragma once
// New games from the command line: made and listed as the generate choice
// lists them on the printer, and saved as the results menu saves them, with
// nobody at the keyboard.

#include <string>

namespace shell {

// The games GameSetup asks for, listed. What the screen would say besides
// (the cap on games, games that ran out) is added to `notes`, a line each.
void ListNewGames(std::string& notes);
// The games just made, saved to RunState.fileName. A save that may not yet
// be on the disk is added to `notes`.
void SaveNewGames(std::string& notes);

}  // namespace shell
