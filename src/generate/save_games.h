#pragma once
// The results menu's save choice.

namespace generate {

// Asks for a file name (the default one for Enter alone) and writes the
// heading and every game there.
void SaveGames();

}  // namespace generate
