#pragma once
// The main menu's check choice: the winning numbers of a draw, and their lines.

#include <string>

namespace check {

// Asks for the saved file and the winning numbers, then checks the file.
void EnterWinningNumbers();

std::string NumbersLine1();
std::string NumbersLine2();
// Each of the first ten winning numbers with Enter, then one more Enter.
std::string F10Text();

}  // namespace check
