// SPDX-License-Identifier: MIT
#pragma once
// The game that --generate describes, its values as the command line gives
// them, taken as the setup dialogue takes its answers.

#include <optional>
#include <string>

namespace shell {

// Each value as given, none for an option left out.
struct GameOptions {
  std::string games;  // --generate=GAMES
  std::optional<std::string> highest;
  std::optional<std::string> lowest;  // 1 when left out
  std::optional<std::string> pick;
  bool repeats = false;
  std::optional<std::string> keys;  // "N,...": the wheel's key numbers
};

// GameSetup as the setup dialogue leaves it for these answers, with the
// odds declined and the count of games asked: everything else as at the
// start of a run. The first value the dialogue would not take is refused:
// the option named, and why.
std::optional<std::string> SetUpGame(const GameOptions& options);

}  // namespace shell
