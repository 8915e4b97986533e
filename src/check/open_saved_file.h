#pragma once
// Opening a saved file by the name the player types.

#include <cstddef>
#include <string>

namespace check {

inline constexpr std::size_t kAnyName = std::string::npos;

// The file-name dialogue: asks until a file opens on the input channel. A
// name longer than `longestName` is refused as a missing file; Enter alone
// goes back to the menu.
void OpenSavedFile(std::size_t longestName);
// The view's repeat: the name dialogue with RunState.fileName already given,
// so a file that went away meanwhile is asked for again.
void ReopenSavedFile();

}  // namespace check
