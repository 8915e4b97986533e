// SPDX-License-Identifier: MIT
#include "check/winning_lines.h"

#include <algorithm>

#include "console/console.h"

namespace check {

namespace {

using console::RunState;

constexpr int kFirstLineNumbers = 10;

const std::string& WinningNumber(int slot) {
  return RunState.winningNumbers[static_cast<std::size_t>(slot)];
}

// Numbers `first` to `last`, each after a blank.
std::string NumbersFrom(int first, int last) {
  std::string text;
  for (int slot = first; slot <= last; ++slot) text += " " + WinningNumber(slot);
  return text;
}

}  // namespace

std::string NumbersLine1() {
  return "The winning numbers are" +
         NumbersFrom(1, std::min(RunState.winningCount, kFirstLineNumbers));
}

// 22 blanks, one fewer than "The winning numbers are": when both lines are
// equally long, their numbers stand one under the other.
std::string NumbersLine2() {
  return std::string(22, ' ') + NumbersFrom(kFirstLineNumbers + 1, RunState.winningCount);
}

std::string F10Text() {
  std::string text;
  for (int slot = 1; slot <= std::min(RunState.winningCount, kFirstLineNumbers); ++slot) {
    text += WinningNumber(slot) + "\r";
  }
  return text + "\r";
}

}  // namespace check
