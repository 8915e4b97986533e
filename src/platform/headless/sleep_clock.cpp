// SPDX-License-Identifier: MIT
#include "platform/headless/sleep_clock.h"

#include <algorithm>

namespace platform {

namespace {
constexpr long long kHundredthsPerDay = 24LL * 60 * 60 * 100;
}  // namespace

SleepClock::SleepClock(const TimeOfDay& start)
    : startMilliseconds_(
          (((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths) *
          10) {}

TimeOfDay SleepClock::TimeOfDayNow() const {
  // The wrap comes after the sum: a start of 23:59:59.99 is 86,399,990 ms, and 10 ms slept makes
  // 8,640,000 hundredths, which wraps to 0:00:00.00.
  const long long now = (startMilliseconds_ + slept_) / 10 % kHundredthsPerDay;
  return {static_cast<int>(now / 360'000), static_cast<int>(now / 6'000 % 60),
          static_cast<int>(now / 100 % 60), static_cast<int>(now % 100)};
}

void SleepClock::SleepUntil(Deadline deadline) {
  // A deadline already past leaves the count alone, so steady time cannot run backwards.
  slept_ = std::max(slept_, deadline);
}

}  // namespace platform
