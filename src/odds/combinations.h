// SPDX-License-Identifier: MIT
#pragma once
// How many different games a lottery allows, counted on the GameSetup record:
// from poolSize numbers, drawCount are chosen; allowRepeats says whether a
// number may be chosen again. The count is left in combinations.

namespace odds {

// Selections in which the order does not count (sets, or multisets when
// repeats are allowed). With repeats, poolSize is raised by drawCount - 1 and
// stays raised, so callers set it afresh before every count.
void CountCombinations();

// Selections in which the order counts (ordered draws, or sequences when
// repeats are allowed). poolSize is left as it is.
void CountArrangements();

}  // namespace odds
