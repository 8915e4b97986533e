#pragma once
// The match listing of every saved game against the winning numbers.

namespace check {

void CheckForWinners();

}  // namespace check
