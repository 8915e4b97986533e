// SPDX-License-Identifier: MIT
#pragma once
// The system's source of uniform values in [0, 1): a 24-bit linear
// congruential generator, reseeded from the time of day.

#include <cstdint>

#include "console/console.h"

namespace generate {

// The count of states: NextRandom gives the state over this count, so its
// values run from 0 to just below 1, 1 / kRandomStates apart.
inline constexpr std::uint32_t kRandomStates = 1U << 24;

struct RandomSourceRecord {
  std::uint32_t state = 0x050000;
};

// Lives for the whole run; a restart keeps it.
extern RandomSourceRecord RandomSource;

double NextRandom();
// The exclusive or of the two high 16-bit words of the time of day (seconds
// since midnight, 32-bit, widened to 64-bit): the part of the time a reseed
// keeps, the same for neighbouring hundredths.
std::uint32_t ReseedValue(const console::TimeOfDay& time);
// Bits 8-23 of the state become the reseed value of the time of day; bits 0-7
// keep their value.
void ReseedFromClock(const console::TimeOfDay& time);

}  // namespace generate
