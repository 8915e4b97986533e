// SPDX-License-Identifier: MIT
#include "generate/random_source.h"

#include <gtest/gtest.h>

namespace {

using generate::RandomSource;

TEST(RandomSource, SequenceFromTheStartingState) {
  // The state is shared by the whole program, so it is reset before the sequence is checked.
  RandomSource = {};
  EXPECT_EQ(RandomSource.state, 0x050000u);
  // Each draw returns the new state divided by 2^24, so 0xB49EC3 comes out as about 0.7055.
  for (std::uint32_t expected : {0xB49EC3u, 0x888E7Au, 0x945B55u, 0x4A20C4u}) {
    EXPECT_DOUBLE_EQ(generate::NextRandom(), expected / 16777216.0);
    EXPECT_EQ(RandomSource.state, expected);
  }
}

TEST(RandomSource, ReseedTakesTheHighWordsOfTheClockAndKeepsTheLowByte) {
  struct Case {
    platform::TimeOfDay time;
    std::uint32_t low;
    std::uint32_t state;
  };
  // Times two hundredths apart can give the same state; the third hundredth changes it.
  for (const Case& c : {Case{{12, 0, 0, 0}, 0xAB, 0x58E5AB}, Case{{12, 0, 0, 2}, 0xAB, 0x58E5AB},
                        Case{{12, 0, 0, 3}, 0xAB, 0x58E4AB}, Case{{0, 0, 0, 0}, 0x12, 0x000012},
                        Case{{1, 1, 1, 50}, 0x00, 0xDBAC00}}) {
    // The 0x1234 must be overwritten, while the low byte must survive.
    RandomSource.state = 0x123400 | c.low;
    generate::ReseedFromClock(c.time);
    EXPECT_EQ(RandomSource.state, c.state) << c.time.hours << ":" << c.time.hundredths;
  }
  RandomSource = {};
}

}  // namespace
