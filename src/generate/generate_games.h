// SPDX-License-Identifier: MIT
#pragma once
// Making the asked number of distinct random games.

namespace generate {

// Makes GameSetup.gamesWanted games (capped at maxGames) and lists each one.
void GenerateGames();

}  // namespace generate
