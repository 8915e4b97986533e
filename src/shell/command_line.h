// SPDX-License-Identifier: MIT
#pragma once
// The command line, read before the terminal is touched: help, the version,
// a listing of a saved file to standard output, or a word Tirvo does not know.

#include <optional>
#include <string>
#include <vector>

namespace shell {

// A listing asked for on the command line, to standard output.
struct ListingRequest {
  enum class Kind { view, check };
  Kind kind = Kind::view;
  std::string file;  // as given: the system's name
  // The winning numbers of a check, each argument split at its blanks as
  // the winning-number entry splits what is typed.
  std::vector<std::string> winning;
};

struct CommandLineAnswer {
  bool run = true;     // start the program; otherwise print and leave
  std::string output;  // for standard output
  std::string errors;  // for standard error
  int status = 0;
  std::optional<ListingRequest> listing;  // list this instead of starting the program
};

// `arguments` are those after the program's name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace shell
