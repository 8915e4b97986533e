// SPDX-License-Identifier: MIT
#pragma once
// A conversation as a table: the keys of each step and the rows they must
// bring, for the program in the test and in the real terminal alike.

#include <chrono>
#include <string>
#include <vector>

#include "support/keys.h"
#include "support/screen_block.h"

namespace testing_support {

struct Step {
  Keys keys;
  // Consecutive rows without their trailing blanks: from `firstRow` (from
  // 1), or anywhere on the screen when it is 0.
  Rows rows;
  int firstRow = 0;
  // How long a real terminal may take to show them.
  std::chrono::milliseconds patience{5000};
};
using Steps = std::vector<Step>;

Steps operator+(Steps first, const Steps& then);

// Whether the screen's rows show the step's rows where it wants them.
bool Shows(const Rows& screen, const Step& step);

// The message of a step the screen did not come to.
std::string Mismatch(const Rows& screen, const Step& step);

}  // namespace testing_support
