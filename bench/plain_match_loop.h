// SPDX-License-Identifier: MIT
#pragma once
// The floor for reading a saved numbers file: a plain C loop that reads it
// in blocks, takes each game between its quotes and counts the winning
// numbers in it the way the check compares them.

#include <string>
#include <vector>

namespace bench {

struct PlainCounts {
  long games = 0;
  long matches = 0;          // over all games
  std::vector<int> perGame;  // filled only when asked for
};

// Each winning number is a text as typed: it counts in a game when blank,
// number, blank stands in the game with a blank put before and after it.
PlainCounts CountMatches(const char* path, const std::vector<std::string>& winning,
                         bool keepPerGame);

}  // namespace bench
