// SPDX-License-Identifier: MIT
#pragma once
// Numbers as the console writes them.

#include <string>

namespace console {

// A blank or a minus sign, then the digits; no trailing blank.
std::string NumberText(float value);
std::string NumberText(double value);

}  // namespace console
