// SPDX-License-Identifier: MIT
#pragma once
// A number as it stands in a game.

namespace generate {

// A number's text set right-justified into the game field RunState.numberField.
void SetNumberField(float number);

}  // namespace generate
