// SPDX-License-Identifier: MIT
#pragma once
// The clocks of a run that comes out the same on every machine: they start
// at a given time of day and move only by the time the program sleeps, as
// on a machine that computes in no time. A sleep takes no real time.

#include "platform/pc/host.h"

namespace platform {

class SleepClock {
 public:
  explicit SleepClock(const TimeOfDay& start);

  // The start plus the time slept, wrapping at midnight.
  TimeOfDay TimeOfDayNow() const;
  // The time slept, in milliseconds.
  long long SteadyMilliseconds() const { return slept_; }
  // Moves both clocks on to `deadline` on the steady one, if it is later.
  void SleepUntil(Deadline deadline);

 private:
  long long startMilliseconds_;
  long long slept_ = 0;
};

}  // namespace platform
