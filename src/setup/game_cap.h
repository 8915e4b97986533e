// SPDX-License-Identifier: MIT
#pragma once
// The most games one request may make: 100, or fewer where the game has
// fewer combinations. Counted on GameSetup.

namespace setup {

// The combinations of the game as described, and the cap lowered to them.
void CapGamesAtTheCombinations();
// The combinations left once the wheel's key numbers stand in every game,
// and the cap lowered to them, rounded to the nearest whole number.
void CapGamesAtTheWheelsCombinations();

}  // namespace setup
