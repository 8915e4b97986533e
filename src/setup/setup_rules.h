// SPDX-License-Identifier: MIT
#pragma once
// What the setup takes for an answer: the rules of its questions, read by
// the dialogue and by a game described on the command line alike. They read
// the answers before them from GameSetup.

#include <vector>

namespace setup {

// 1 to 10 numbers in a game; a fraction between is taken.
bool PickCountAllowed(float pickCount);
// At most one key number fewer than the numbers of a game.
bool WheelCountAllowed(float wheelCount);

// A zone of the wheel, both bounds included.
struct Zone {
  float low = 0;
  float high = 0;
};

// The zones of GameSetup.wheelCount key numbers, in order: the range from
// the lowest number to the highest cut into zones of one width, which may
// share their bounds or end above or below the highest. No key numbers is a
// division by zero (failure 11).
std::vector<Zone> WheelZones();

enum class KeyNumberFault {
  none,
  outsideZone,
  tooWide,   // wider than a game's field
  repeated,  // an earlier key number again, where no number may repeat
};

// Whether `number` may be the key number of zone `zone` (counted from 1),
// after the key numbers of the zones before it in GameSetup.keyNumbers.
KeyNumberFault CheckKeyNumber(int zone, const Zone& bounds, float number);

}  // namespace setup
