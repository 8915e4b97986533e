#pragma once
// The one record of the current lottery game, and the setup dialogue that
// fills it.

#include <array>

namespace setup {

struct GameSetupRecord {
  float highest = 0;
  float lowest = 0;
  float pickCount = 0;
  float allowRepeats = 0;
  float poolSize = 0;
  float drawCount = 0;
  double combinations = 0;
  float maxGames = 0;
  float wheelCount = 0;
  std::array<float, 11> keyNumbers{};  // slots 1 to wheelCount; slot 0 unused
  float gamesWanted = 0;
};

extern GameSetupRecord GameSetup;

// The main menu's generate choice: the whole game run, until the player
// quits it.
void RunGameSetup();
// "How many games shall we play".
void AskGamesWanted();
// "Same setup [Y/N]?": true to keep the whole setup and ask only for the
// number of games, false to ask everything again.
bool AskSameSetup();
// The wheel of key numbers, one per zone of the number range.
void SetUpWheel();

}  // namespace setup
