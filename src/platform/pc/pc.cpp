// SPDX-License-Identifier: MIT
#include "platform/pc/pc.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Joins the free clock, wait and tone functions to whichever Pc a PcInUse has installed. Delay and
// Tone turn a length into a deadline and pass it to WaitUntil, which watches the keyboard while a
// Pc is installed and otherwise polls the descriptor alone.
constexpr double kTicksPerSecond = 18.2;
constexpr double kLongestTone = 65535;  // ticks: the PC's own limit

long long SteadyNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// With no keyboard to watch, only the descriptor and the time.
WaitEnd WaitWithoutKeyboard(Deadline deadline, Watched watched) {
  for (;;) {
    const long long left = deadline - SteadyNow();
    if (left <= 0) return WaitEnd::deadline;
    pollfd descriptor{watched.fd, watched.events, 0};
    // A longer wait is cut to INT_MAX milliseconds; after a timeout or an interrupted poll the
    // loop works out what is left.
    const int timeout =
        deadline == kNoDeadline ? -1 : static_cast<int>(std::min(left, 1LL * INT_MAX));
    if (poll(&descriptor, 1, timeout) > 0) return WaitEnd::ready;
  }
}

int ToneMilliseconds(double ticks) {
  // Written as a negation so that NaN also gives 0; 18.2 ticks give 1000 ms.
  if (!(ticks > 0)) return 0;
  const double seconds = std::clamp(ticks, 0.0, kLongestTone) / kTicksPerSecond;
  return static_cast<int>(std::lround(seconds * 1000));
}

}  // namespace

TimeOfDay ReadClock() {
  Pc& pc = ThePc();
  pc.keyboard.CheckForBreak();
  return pc.host.Now();
}

long long ReadSteadyClock() {
  Pc& pc = ThePc();
  pc.keyboard.CheckForBreak();
  return pc.host.SteadyMilliseconds() / 10;
}

Deadline DeadlineIn(int milliseconds) {
  // The deadline must come from the same clock that the wait later compares it with.
  const long long now = in_use::pc != nullptr ? in_use::pc->host.SteadyMilliseconds() : SteadyNow();
  return now + milliseconds;
}

WaitEnd WaitUntil(Deadline deadline, Watched watched) {
  if (in_use::pc == nullptr) return WaitWithoutKeyboard(deadline, watched);
  return in_use::pc->keyboard.WaitUntil(deadline, watched);
}

void StepBoundary() {
  if (in_use::pc != nullptr) in_use::pc->keyboard.CheckForBreak();
}

void Delay(int milliseconds) {
  WaitUntil(DeadlineIn(milliseconds));
}

// The tone's length is a wait like any other, so that the keyboard is
// watched while it sounds.
void Tone(int hertz, double ticks) {
  const int milliseconds = ToneMilliseconds(ticks);
  // StartSound returns at once, so the delay after it covers the tone's length.
  ThePc().host.StartSound(hertz, ticks, milliseconds);
  Delay(milliseconds);
}

PcInUse::PcInUse(Pc& pc) {
  in_use::pc = &pc;
}

PcInUse::~PcInUse() {
  in_use::pc = nullptr;
}

}  // namespace platform
