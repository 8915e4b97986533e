// SPDX-License-Identifier: MIT
#pragma once
// The run-wide record the dialogues share.

#include <array>
#include <string>

#include "platform/channels.h"

namespace console {

using platform::InputChannel;
using platform::OutputChannel;

// The most games a round makes, lists and saves.
inline constexpr int kMostGames = 100;
// The most numbers of a game.
inline constexpr int kMostPicks = 10;
// The most winning numbers a check takes.
inline constexpr int kMostWinningNumbers = 20;

// The run-wide values that a restart sets back to zero or empty. The arrays
// count from 1, as the dialogues do; slot 0 is unused.
struct RunValues {
  int page = 0;     // the page dialogues work on: 1, or 0 on a single-page display
  std::string key;  // the last key read
  std::string numberField;
  std::string gameText;
  std::array<std::string, kMostPicks + 1> gameNumbers{};  // positions 1 to pickCount
  std::array<std::string, kMostGames + 1> games{};        // slots 1 to gamesWanted
  bool toScreen = false;
  std::string fileName;
  std::string combinationsText;
  // slots 1 to 21: the numbers and the empty entry that ends them
  std::array<std::string, kMostWinningNumbers + 2> winningNumbers{};
  int winningCount = 0;
  float computerRating = 0;  // the generator's tally of near-duplicates
};

struct RunStateRecord : RunValues {
  OutputChannel outputChannel;
  InputChannel inputChannel;

  // Every value back to zero or empty. The channels are kept: they are
  // closed or abandoned, never replaced.
  void Reset() { static_cast<RunValues&>(*this) = RunValues{}; }
};

extern RunStateRecord RunState;

}  // namespace console
