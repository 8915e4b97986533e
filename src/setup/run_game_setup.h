// SPDX-License-Identifier: MIT
#pragma once
// The setup's questions about the game, and about the games to make.

namespace setup {

// Every question about the game, into GameSetup; false when the player quits
// at the first.
bool RunGameSetup();
// "How many games shall we play".
void AskGamesWanted();
// "Same setup [Y/N]?": true to keep the whole setup and ask only for the
// number of games, false to ask everything again.
bool AskSameSetup();

}  // namespace setup
