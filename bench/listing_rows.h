// SPDX-License-Identifier: MIT
#pragma once
// The view and the check on the terminal, as a player runs them: Tirvo
// against the floor program, at 100,000 and at 1,000,000 games of 10, each
// figure the median of rounds in which every program runs in turn.

#include <string>
#include <vector>

#include "report_table.h"

namespace bench {

std::vector<TableRow> ListingRows(const std::string& tirvo, const std::string& floor);

}  // namespace bench
