// SPDX-License-Identifier: MIT
#pragma once
// The listings run from the command line: the printed listing of a saved
// file, or of new games, without a terminal, on a host whose printer is
// standard output.

#include <string>
#include <string_view>

#include "shell/command_line.h"

namespace shell {

struct ListingOutcome {
  int status = 0;
  std::string errors;  // lines for standard error, in the locale's characters
};

// Lists as the printed view, check or generation does, through the same
// dialogue code; new games are saved as the results menu saves them.
ListingOutcome RunScriptedListing(const ListingRequest& request);

// What a line about the listing names: the file, or the new games.
std::string_view ListedName(const ListingRequest& request);

}  // namespace shell
