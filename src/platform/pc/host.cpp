#include "platform/pc/host.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/pc/pc.h"

namespace platform {

namespace {
constexpr double kTicksPerSecond = 18.2;
constexpr double kLongestTone = 65535;  // ticks: the PC's own limit
}  // namespace

TimeOfDay LocalTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

int ToneMilliseconds(double ticks) {
  if (!(ticks > 0)) return 0;
  const double seconds = std::clamp(ticks, 0.0, kLongestTone) / kTicksPerSecond;
  return static_cast<int>(std::lround(seconds * 1000));
}

// The tone's length is a wait like any other, so that the keyboard is
// watched while it sounds.
void Host::Tone(int hertz, double ticks) {
  const int milliseconds = ToneMilliseconds(ticks);
  StartSound(hertz, ticks, milliseconds);
  Delay(milliseconds);
}

}  // namespace platform
