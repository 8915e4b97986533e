// SPDX-License-Identifier: MIT
#pragma once
// One winning-number entry as the numbers it holds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// The pieces of `entry` between blanks, in order, each as typed (07 stays
// 07): a line of numbers pasted into one entry is taken as if each had been
// typed on its own. Blanks alone hold none; pieces beyond the first `room`
// are dropped, as a number beyond the list's last slot is.
std::vector<std::string> SplitWinningEntry(std::string_view entry, std::size_t room);

}  // namespace check
