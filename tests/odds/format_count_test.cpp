// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "console/console.h"
#include "game/game_setup.h"
#include "odds/odds_report.h"

namespace {

// FormatCount has neither parameter nor result: it reads the count from GameSetup and leaves the
// text in RunState, so each call replaces the text of the one before.
std::string Formatted(double count) {
  game::GameSetup.combinations = count;
  odds::FormatCount();
  return console::RunState.combinationsText;
}

TEST(FormatCount, RoundsHalfUpAndGroupsByThree) {
  struct Case {
    double count;
    const char* text;
  };
  // Rounding comes before grouping, which is why 999.5 gains a comma as 1,000.
  for (const Case& c : {
           Case{0, "0"},
           Case{4.08, "4"},
           Case{3.5, "4"},
           Case{999, "999"},
           Case{999.5, "1,000"},
           Case{1000, "1,000"},
           Case{13983816, "13,983,816"},
           Case{5085018206135.999, "5,085,018,206,136"},
           // Adding 0.5 before rounding down would give 1 and ...498 here.
           Case{0.49999999999999994, "0"},
           Case{4503599627370497, "4,503,599,627,370,497"},
           Case{9999999999999998, "9,999,999,999,999,998"},
       }) {
    EXPECT_EQ(Formatted(c.count), c.text) << c.count;
  }
}

TEST(FormatCount, From10To16OnACompactExponentFormOfAtMostTenCharacters) {
  struct Case {
    double count;
    const char* text;
  };
  // 1e16 is the first compact value; 9999999999999998 in the test above is still grouped. The
  // mantissa keeps at most three decimals without trailing zeros, and a carry moves the exponent:
  // 9.9996e17 rounds to 10.000e17 and is written 1D+18.
  for (const Case& c : {
           Case{1e16, "1D+16"},
           Case{12345678901234567.0, "1.235D+16"},
           Case{123456789012345678.0, "1.235D+17"},
           Case{9.9996e17, "1D+18"},
           Case{1e100, "1D+100"},
           Case{1.7976931348623157e308, "1.798D+308"},
       }) {
    EXPECT_EQ(Formatted(c.count), c.text) << c.count;
  }
}

}  // namespace
