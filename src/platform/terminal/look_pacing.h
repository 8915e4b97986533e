// SPDX-License-Identifier: MIT
#pragma once
// How often the program's looks at the keyboard while it works ask the
// terminal. A listing looks after every line, a million times a second:
// asking the terminal each time would cost more than the listing, and so
// would reading the clock each time.

#include <chrono>

namespace platform {

class LookPacing {
 public:
  using Clock = std::chrono::steady_clock;
  // The clock is read at most this many looks apart.
  static constexpr int kMostLooksPerReading = 64;
  // The terminal is asked once this long has passed since it was last asked,
  // and the clock read at least about this often: a key waits at most about
  // 2 ms for the look that sees it, besides the longest time between two
  // looks.
  static constexpr Clock::duration kAskInterval = std::chrono::microseconds(1500);
  static constexpr Clock::duration kReadingInterval = std::chrono::microseconds(500);

  // Counts a look: true when this one is to read the clock.
  bool ReadingDue() { return --looksToReading_ <= 0; }
  // The clock as such a look read it: true when the look is to ask the
  // terminal. The looks to the next reading follow how long the last ones
  // took.
  bool AskAt(Clock::time_point now);

 private:
  int looksPerReading_ = 1;
  int looksToReading_ = 0;
  Clock::time_point lastReading_{};
  Clock::time_point lastAsk_{};
};

}  // namespace platform
