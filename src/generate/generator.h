#pragma once
// Making the asked number of distinct random games, and the results menu.

#include <string>

namespace generate {

// A number's text set right-justified into the 4-character RunState.numberField.
void SetNumberField(float number);

// Makes GameSetup.gamesWanted games (capped at maxGames) and lists each one.
void GenerateGames();

enum class ResultsChoice { moreGames, quit };
// More games, repeat the listing, save to disk or quit; returns on more or quit.
ResultsChoice ResultsMenu();

}  // namespace generate
