// SPDX-License-Identifier: MIT
#pragma once
// Everything outside the process, behind one small interface: the terminal
// in the program, a scripted stand-in in the tests.

#include <chrono>
#include <climits>
#include <memory>
#include <string>

#include "platform/pc/text_screen.h"

namespace platform {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// What the outside world hands the keyboard. `ready` is the watched
// descriptor of a wait; `hangUp` the terminal gone (its input ended, or the
// line hung up).
struct HostEvent {
  enum class Kind { none, key, breakKey, farewell, terminate, ready, hangUp };
  Kind kind = Kind::none;
  std::string key;  // one character, or a zero and a scan code
  int signal = 0;   // for terminate
  // Text the terminal pasted rather than keys typed: a character that only a
  // line entry takes.
  bool pasted = false;
};

// A deadline on the host's steady clock, in milliseconds.
using Deadline = long long;
// The deadline of a wait that only an event ends.
inline constexpr Deadline kNoDeadline = LLONG_MAX;
// The deadline of a look: it has always passed, so no clock is read for it.
inline constexpr Deadline kAtOnce = 0;

// A descriptor a wait watches besides the keyboard, with the poll() events
// it waits for: POLLIN for a process's pidfd, POLLOUT for a pipe.
struct Watched {
  int fd = -1;
  short events = 0;
};

class PrintJob;

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen's shown page and cursor, and marks on the screen what it
  // drew. `waiting` is true when the program is about to wait for a key or
  // for time; otherwise a host may skip presenting to keep the output small,
  // and what changed stays marked for the next time.
  virtual void Present(TextScreen& screen, bool waiting) = 0;
  // The host's event wait: the next event, waiting for one until the steady
  // clock reaches `deadline` (a deadline already passed only looks) or until
  // `watched` is ready (Kind::ready). Kind::none once the deadline has passed.
  virtual HostEvent NextEvent(Deadline deadline, Watched watched = {}) = 0;
  // Whether a look at the keyboard (a poll, which never waits) is to present
  // and ask NextEvent now; when it is not, the look finds no key. A host for
  // which asking costs lets most looks go by, one without a keyboard all.
  virtual bool LookDue() { return true; }
  virtual void Beep() = 0;
  // Starts the sound of a tone of `hertz` for `ticks` clock ticks and returns
  // at once; it lasts `milliseconds`, which the PC's Tone then waits out.
  virtual void StartSound(int hertz, double ticks, int milliseconds) = 0;
  virtual TimeOfDay Now() = 0;
  // A steady count of milliseconds, for deadlines and the time a search
  // takes: unlike the time of day it never jumps with the clock's settings.
  virtual long long SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // The operating system's name for a file name the player typed (code page
  // 437). May raise the failure of a name that must not be used.
  virtual std::string FileSystemName(const std::string& cp437Name) = 0;
  // A new job on the system's print spooler.
  virtual std::unique_ptr<PrintJob> StartPrintJob() = 0;
  // False for a run with nobody at a keyboard: no question can be answered.
  virtual bool HasKeyboard() const { return true; }
};

// The system clock's time of day, in the local time zone.
TimeOfDay LocalTimeOfDay();

}  // namespace platform
