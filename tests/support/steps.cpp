// SPDX-License-Identifier: MIT
#include "support/steps.h"

#include <algorithm>

namespace testing_support {

namespace {
// Looks for a step's rows as one consecutive block on the screen; only the screen's rows are
// trimmed here, so a step row ending in a space never matches.
std::string RightTrimmed(const std::string& row) {
  // On an all-blank row npos + 1 wraps to 0, which gives an empty string.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}
}  // namespace

Steps operator+(Steps first, const Steps& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

bool Shows(const Rows& screen, const Step& step) {
  Rows trimmed;
  for (const std::string& row : screen) trimmed.push_back(RightTrimmed(row));
  const std::size_t wanted = step.rows.size();
  // Adding, not subtracting, keeps the unsigned bound from wrapping when the step has more rows
  // than the screen.
  for (std::size_t first = 0; first + wanted <= trimmed.size(); ++first) {
    // With firstRow 3, only index 2 is compared.
    if (step.firstRow != 0 && first != static_cast<std::size_t>(step.firstRow - 1)) continue;
    if (std::equal(step.rows.begin(), step.rows.end(), trimmed.begin() + static_cast<long>(first)))
      return true;
  }
  return false;
}

std::string Mismatch(const Rows& screen, const Step& step) {
  return "after keys " + Names(step.keys) + ", expected at row " + std::to_string(step.firstRow) +
         ":\n" + Dump(step.rows) + "screen:\n" + Dump(screen);
}

}  // namespace testing_support
