// SPDX-License-Identifier: MIT
#pragma once
// The results menu's save choice.

namespace generate {

// Asks for a file name (the default one for Enter alone) and writes the
// heading and every game there. A name that cannot hold the save is said on
// row 25 and asked again; Esc on an empty name goes back without saving.
void SaveGames();

}  // namespace generate
