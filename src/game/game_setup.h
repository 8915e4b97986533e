// SPDX-License-Identifier: MIT
#pragma once
// The one record of the current lottery game.

#include <array>

namespace game {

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

// highest - lowest + 1, each step rounded to a float.
float NumbersToChooseFrom();

}  // namespace game
