// SPDX-License-Identifier: MIT
#pragma once
// Setting the whole program back before a fresh start-up.

namespace shell {

// Discards all state before a fresh start-up.
void RestartProgram();

}  // namespace shell
