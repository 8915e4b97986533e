// SPDX-License-Identifier: MIT
#include "check/winning_numbers.h"

#include <string>
#include <vector>

#include "check/check_for_winners.h"
#include "check/open_saved_file.h"
#include "check/winning_entry.h"
#include "check/winning_lines.h"
#include "console/console.h"

namespace check {

namespace {

using console::RunState;

constexpr int kMostNumbers = console::kMostWinningNumbers;

// The list ends with an entry that holds no number, or by itself once its
// 20 slots are filled, as if Enter had been pressed. An entry of several
// numbers takes as many slots; the next entry asks for the next free one.
void EnterNumbers() {
  int& count = RunState.winningCount;
  count = 0;
  while (count < kMostNumbers) {
    console::MoveToColumn(20);
    console::PrintNumber(static_cast<float>(count + 1));
    console::Print(": ");
    const std::string entry = console::ReadText("", false, console::EntryForm::normal);
    const std::vector<std::string> numbers =
        SplitWinningEntry(entry, static_cast<std::size_t>(kMostNumbers - count));
    if (numbers.empty()) break;
    for (const std::string& number : numbers) {
      RunState.winningNumbers[static_cast<std::size_t>(++count)] = number;
    }
  }
  RunState.winningNumbers[static_cast<std::size_t>(count) + 1].clear();
}

void ShowNumbers() {
  console::EndLine();
  console::Print(console::CentreText(NumbersLine1()));
  console::MoveToColumn(1);
  console::PrintLine(console::CentreText(NumbersLine2()));
  console::PrintLine(console::CentreText("Is this correct [Y/N]?"));
}

}  // namespace

void EnterWinningNumbers() {
  OpenSavedFile();
  for (;;) {
    console::PrintLine(
        console::CentreText("Enter the winning numbers, one at a time. Press <ENTER> when done."));
    console::EndLine();
    EnterNumbers();
    ShowNumbers();
    if (console::GetKeyAmong("yn") == "y") return CheckForWinners();
    console::ClearPage();
  }
}

}  // namespace check
