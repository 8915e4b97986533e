// SPDX-License-Identifier: MIT
#include "platform/pc/host.h"

#include <ctime>

namespace platform {

// Takes the local time and its hundredths from one clock reading, so both belong to the same
// second.
TimeOfDay LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace platform
