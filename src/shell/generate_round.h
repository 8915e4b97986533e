// SPDX-License-Identifier: MIT
#pragma once
// The main menu's generate choice.

namespace shell {

// The setup's questions, the games, the results menu and "Same setup",
// round after round until the player quits.
void RunGenerateRound();

}  // namespace shell
