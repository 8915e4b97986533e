// SPDX-License-Identifier: MIT
#pragma once
// Making the asked number of distinct random games.

#include <string>

namespace generate {

// Makes GameSetup.gamesWanted games (capped at maxGames) and lists each one.
void GenerateGames();

// The steps of GenerateGames that need nobody at the keyboard.
//
// The warning of a count above GameSetup.maxGames.
std::string CapWarning();
// What the listing ends with when no other game could be found in time.
inline constexpr char kNoOtherGame[] = "No other different game could be found.";
// Asks for the listing's device, then makes GameSetup.gamesWanted games and
// lists each one as it is made. Where they ran out, the listing says so and
// gamesWanted is lowered to the games made. False when the printer failed;
// the player has then been told.
bool MakeAndListGames();

}  // namespace generate
