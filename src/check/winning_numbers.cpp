#include <algorithm>

#include "check/check_steps.h"
#include "check/saved_file_dialogues.h"
#include "platform/line_entry.h"
#include "shell/console.h"

namespace check {

namespace {

using shell::RunState;

// Room for 20 numbers and the empty entry that ends the list.
constexpr int kMostNumbers = 20;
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

// The list ends with an empty entry, or by itself after the 20th number as
// if Enter had been pressed.
void EnterNumbers() {
  RunState.winningCount = 0;
  for (int slot = 1; slot <= kMostNumbers; ++slot) {
    shell::MoveToColumn(20);
    shell::PrintNumber(static_cast<float>(slot));
    shell::Print(": ");
    std::string& entry = RunState.winningNumbers[static_cast<std::size_t>(slot)];
    entry = platform::ReadText("", false, platform::EntryForm::normal);
    if (entry.empty()) return;
    RunState.winningCount = slot;
  }
  RunState.winningNumbers[kMostNumbers + 1].clear();
}

void ShowNumbers() {
  shell::EndLine();
  shell::Print(shell::CentreText(NumbersLine1()));
  shell::MoveToColumn(1);
  shell::PrintLine(shell::CentreText(NumbersLine2()));
  shell::PrintLine(shell::CentreText("Is this correct [Y/N]?"));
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

void EnterWinningNumbers() {
  OpenSavedFile(kLongestCheckedName);
  for (;;) {
    shell::PrintLine(
        shell::CentreText("Enter the winning numbers, one at a time. Press <ENTER> when done."));
    shell::EndLine();
    EnterNumbers();
    ShowNumbers();
    if (shell::GetKeyAmong("yn") == "y") return CheckForWinners();
    shell::ClearPage();
  }
}

}  // namespace check
