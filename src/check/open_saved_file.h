// SPDX-License-Identifier: MIT
#pragma once
// Opening a saved file by the name the player types.

namespace check {

// The file-name dialogue: asks until a file opens on the input channel, each
// name that does not open answered on row 25; Enter alone goes back to the
// menu.
void OpenSavedFile();
// The view's repeat: the name dialogue with RunState.fileName already given,
// so a file that went away meanwhile is asked for again.
void ReopenSavedFile();

}  // namespace check
