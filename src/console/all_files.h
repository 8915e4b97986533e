// SPDX-License-Identifier: MIT
#pragma once
// Closing the run's channels, in the normal flow and while unwinding.

namespace console {

// Closes every open channel (normal flow: may raise).
void CloseAllFiles();
// Closes every open channel while unwinding: never raises, and nothing
// unfinished is kept.
void AbandonAllFiles();

}  // namespace console
