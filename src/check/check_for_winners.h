// SPDX-License-Identifier: MIT
#pragma once
// The match listing of every saved game against the winning numbers.

namespace check {

// The header and each game of the open saved file with its matches, on the
// device the player chooses; false when the printer failed at its end.
bool ListMatches();

void CheckForWinners();

}  // namespace check
