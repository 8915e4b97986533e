// SPDX-License-Identifier: MIT
#pragma once
// The results menu's save choice.

namespace generate {

// Asks for a file name (the default one for Enter alone) and writes the
// heading and every game there. A name that cannot hold the save is said on
// row 25 and asked again; Esc on an empty name goes back without saving.
void SaveGames();

// The save's writing, with nobody needed at the keyboard: the heading and
// every game to RunState.fileName, every channel closed before, the file
// left open as the output channel. Raises the failure that stops it.
void WriteSavedFile();

}  // namespace generate
