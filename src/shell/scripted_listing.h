// SPDX-License-Identifier: MIT
#pragma once
// The view and the check run from the command line: the printed listing of
// a saved file, without a terminal, on a host whose printer is standard
// output.

#include <string>

#include "shell/command_line.h"

namespace shell {

struct ListingOutcome {
  int status = 0;
  std::string errors;  // one line for standard error, in the locale's characters
};

// Lists as the printed view or check does, through the same dialogue code.
ListingOutcome RunScriptedListing(const ListingRequest& request);

}  // namespace shell
