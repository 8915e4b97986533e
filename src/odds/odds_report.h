// SPDX-License-Identifier: MIT
#pragma once
// The odds report of the setup dialogue, and the way a count is shown.

namespace odds {

// Asks how many numbers the lottery draws and whether their order counts,
// then writes the odds of winning with all of a game's numbers correct down
// to one, at the cursor. A zero drawn count is the division-by-zero failure.
void ShowOdds();

// GameSetup.combinations rounded half up, grouped by commas, into
// RunState.combinationsText. Counts of 10^16 and more take a short exponent
// form of at most 10 characters, such as "1.235D+16".
void FormatCount();

}  // namespace odds
