// SPDX-License-Identifier: MIT
#pragma once
// The command line, read before the terminal is touched: help, the version,
// a listing of a saved file or of new games to standard output, or a word
// Tirvo does not know.

#include <optional>
#include <string>
#include <vector>

#include "console/pc_services.h"
#include "shell/game_options.h"

namespace shell {

// A listing asked for on the command line, to standard output.
struct ListingRequest {
  enum class Kind { view, check, generate };
  Kind kind = Kind::view;
  // As given: the system's name of the saved file listed, or of the file the
  // new games are saved to (none: empty).
  std::string file;
  // The winning numbers of a check, each argument split at its blanks as
  // the winning-number entry splits what is typed.
  std::vector<std::string> winning;
  // The game of new games, and the time of day their random numbers come
  // from (none: the clock).
  GameOptions game;
  std::optional<console::TimeOfDay> seed;
};

struct CommandLineAnswer {
  bool run = true;     // start the program; otherwise print and leave
  std::string output;  // for standard output
  std::string errors;  // for standard error
  int status = 0;
  std::optional<ListingRequest> listing;  // list this instead of starting the program
};

// The status of a usage error.
inline constexpr int kUsageError = 2;
// A usage error's line for standard error: what was wrong, and the hint.
std::string UsageErrorLine(const std::string& what);

// `arguments` are those after the program's name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace shell
