// SPDX-License-Identifier: MIT
#include "platform/terminal/look_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using platform::LookPacing;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using Clock = LookPacing::Clock;

// What a run of looks did with the clock and the terminal.
struct Paced {
  long readings = 0;
  long asks = 0;
  int mostLooksBetweenReadings = 0;
  Clock::duration longestBetweenAsks{};
  Clock::duration shortestBetweenAsks = Clock::duration::max();
};

// `looks` looks, each `apart` after the one before, from `start`; `now`
// is left at the last look.
Paced Look(LookPacing& pacing, Clock::time_point& now, long looks, Clock::duration apart) {
  Paced paced;
  int sinceReading = 0;
  Clock::time_point lastAsk{};
  for (long look = 0; look < looks; ++look) {
    now += apart;
    ++sinceReading;
    if (!pacing.ReadingDue()) continue;
    ++paced.readings;
    paced.mostLooksBetweenReadings = std::max(paced.mostLooksBetweenReadings, sinceReading);
    sinceReading = 0;
    if (!pacing.AskAt(now)) continue;
    if (paced.asks++ > 0) {
      paced.longestBetweenAsks = std::max(paced.longestBetweenAsks, now - lastAsk);
      paced.shortestBetweenAsks = std::min(paced.shortestBetweenAsks, now - lastAsk);
    }
    lastAsk = now;
  }
  return paced;
}

// However fast or slow the looks, the terminal is asked every 1.5 to 2 ms
// (or at the first look after that, when looks are further apart), and the
// clock is read at most every 64 looks; fast looks read it that seldom.
TEST(LookPacing, AsksEveryOneAndAHalfToTwoMillisecondsAtAnyPace) {
  struct Case {
    Clock::duration apart;
    long looks;
    long mostReadings;
  };
  const Case cases[] = {
      {nanoseconds(200), 2'000'000, 2'000'000 / 64 + 2},
      {microseconds(5), 100'000, 100'000 / 64 + 2},
      {microseconds(60), 10'000, 10'000 / 8 + 2},
      {microseconds(700), 2'000, 2'000},
      {milliseconds(3), 300, 300},
  };
  for (const Case& c : cases) {
    LookPacing pacing;
    Clock::time_point now{};
    const Paced paced = Look(pacing, now, c.looks, c.apart);
    const auto apart = std::chrono::duration_cast<nanoseconds>(c.apart).count();
    EXPECT_LE(paced.mostLooksBetweenReadings, LookPacing::kMostLooksPerReading) << apart;
    EXPECT_LE(paced.readings, c.mostReadings) << apart;
    EXPECT_GE(paced.shortestBetweenAsks, LookPacing::kAskInterval) << apart;
    EXPECT_LE(paced.longestBetweenAsks,
              std::max<Clock::duration>(milliseconds(2), LookPacing::kAskInterval + c.apart))
        << apart;
  }
}

// Looks that grow slow all at once run late for the one reading that comes
// at the old pace; from there the terminal is asked within 2 ms again.
TEST(LookPacing, TakesUpThePaceOfLooksThatSlowDown) {
  for (const Clock::duration slow : {microseconds(20), microseconds(120)}) {
    LookPacing pacing;
    Clock::time_point now{};
    Look(pacing, now, 100'000, nanoseconds(200));
    const Paced slower = Look(pacing, now, 5'000, slow);
    EXPECT_LE(slower.longestBetweenAsks, milliseconds(2)) << slow.count();
  }
}

}  // namespace
