// SPDX-License-Identifier: MIT
#pragma once
// The winning numbers as the check shows them: two lines under each other,
// and the soft key that types the first ten again.

#include <string>

namespace check {

std::string NumbersLine1();
std::string NumbersLine2();
// Each of the first ten winning numbers with Enter, then one more Enter.
std::string F10Text();

}  // namespace check
