#pragma once
// The saved numbers file: one heading line with the game's highest number
// and its numbers per game, then one quoted line per game, every line ended
// by carriage return and line feed.

#include <string>

namespace generate {

inline constexpr char kDefaultFileName[] = "TIRVO.DTA";

// The heading in print zones of 14 columns: the second number starts in
// column 15.
std::string HeadingLine(float highest, float pickCount);
// A game's text between double quotes.
std::string GameLine(const std::string& game);

// The results menu's save choice.
void SaveGames();

}  // namespace generate
