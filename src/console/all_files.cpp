// SPDX-License-Identifier: MIT
#include "console/all_files.h"

#include "console/run_state.h"

namespace console {

// Both ways of ending the run's two channels take the output first and differ only in how they end
// it.
void CloseAllFiles() {
  RunState.outputChannel.Close();
  RunState.inputChannel.Close();
}

void AbandonAllFiles() {
  RunState.outputChannel.Abandon();
  RunState.inputChannel.Close();
}

}  // namespace console
