// SPDX-License-Identifier: MIT
#include "check/winning_entry.h"

#include <algorithm>

namespace check {

// Steps from the start of each piece to the blank that ends it, until the entry or the room runs
// out.
std::vector<std::string> SplitWinningEntry(std::string_view entry, std::size_t room) {
  std::vector<std::string> numbers;
  for (std::size_t at = entry.find_first_not_of(' ');
       at != std::string_view::npos && numbers.size() < room;
       at = entry.find_first_not_of(' ', at)) {
    // The last piece may have no blank after it; min then turns npos into the entry's size.
    const std::size_t end = std::min(entry.find(' ', at), entry.size());
    numbers.emplace_back(entry.substr(at, end - at));
    at = end;
  }
  return numbers;
}

}  // namespace check
