#include "check/saved_file_dialogues.h"

namespace check {

// Viewing and checking come with the saved file; until then both choices
// return to the menu at once.
void ViewSavedFile() {}
void EnterWinningNumbers() {}

}  // namespace check
