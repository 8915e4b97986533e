// SPDX-License-Identifier: MIT
#pragma once
// The one PC the program runs on: its screen and keyboard, and the host that
// connects them to the outside world.

#include <cassert>
#include <cstdint>

#include "platform/pc/host.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/text_screen.h"

namespace platform {

// Where the last line entry's prompt was written, and how far the page had
// scrolled then.
struct PromptPlace {
  int row = 1;
  std::uint64_t scrolls = 0;
};

struct Pc {
  explicit Pc(Host& outside, int pageCount = 2)
      : host(outside), screen(pageCount), keyboard(outside, screen) {}
  Host& host;
  TextScreen screen;
  Keyboard keyboard;
  PromptPlace lastPrompt;
};

// The time of day; every reading is a step boundary for the break keys.
TimeOfDay ReadClock();

// The steady time in hundredths of a second; a step boundary like ReadClock.
long long ReadSteadyClock();

// The deadline `milliseconds` from now on the host's steady clock.
Deadline DeadlineIn(int milliseconds);

// The one wait of the PC in use (Keyboard::WaitUntil); while no PC is in use
// it waits for `watched` and the steady clock only.
WaitEnd WaitUntil(Deadline deadline, Watched watched = {});

// A step boundary where a system call was interrupted by a signal; nothing
// while no PC is in use.
void StepBoundary();

// Lets `milliseconds` of time pass through the one wait: a break key ends
// it at once, other keys are kept.
void Delay(int milliseconds);

// A tone of `hertz` for `ticks` clock ticks of 1/18.2 second: sounded, and
// then its length passes as a Delay does, so a break key ends it at once.
void Tone(int hertz, double ticks);

namespace in_use {
// Set by PcInUse alone.
inline Pc* pc = nullptr;
}  // namespace in_use

// The PC in use; installed for the length of a run by PcInUse. In the
// header, since a listing asks for it at every line.
inline Pc& ThePc() {
  assert(in_use::pc != nullptr);
  return *in_use::pc;
}

class PcInUse {
 public:
  explicit PcInUse(Pc& pc);
  ~PcInUse();
  PcInUse(const PcInUse&) = delete;
  PcInUse& operator=(const PcInUse&) = delete;
};

}  // namespace platform
