#pragma once
// The main menu's view and check choices.

namespace check {

void ViewSavedFile();
void EnterWinningNumbers();

}  // namespace check
