// SPDX-License-Identifier: MIT
#pragma once
// The main menu's check choice: the winning numbers of a draw.

namespace check {

// Asks for the saved file and the winning numbers, then checks the file.
void EnterWinningNumbers();

}  // namespace check
