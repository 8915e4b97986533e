#pragma once
// Everything outside the process, behind one small interface: the terminal
// in the program, a scripted stand-in in the tests.

#include <chrono>
#include <memory>
#include <string>

#include "platform/text_screen.h"

namespace platform {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
};

// What the outside world hands the keyboard.
struct HostEvent {
  enum class Kind { none, key, breakKey, farewell, terminate };
  Kind kind = Kind::none;
  std::string key;  // one character, or a zero and a scan code
  int signal = 0;   // for terminate
};

class PrintJob;

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen's shown page and cursor. `waiting` is true when the
  // program is about to wait for a key or for time; otherwise a host may
  // skip presenting to keep the output small.
  virtual void Present(const TextScreen& screen, bool waiting) = 0;
  // The next event; with `wait` false, Kind::none when nothing is pending.
  virtual HostEvent NextEvent(bool wait) = 0;
  virtual void Beep() = 0;
  // A tone of `hertz` for `ticks` clock ticks of 1/18.2 second.
  virtual void Tone(int hertz, double ticks) = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual TimeOfDay Now() = 0;
  // A steady count of hundredths of a second, for the time a search takes:
  // unlike the time of day it never jumps with the clock's settings.
  virtual long long SteadyHundredths() {
    using Hundredths = std::chrono::duration<long long, std::centi>;
    return std::chrono::duration_cast<Hundredths>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // The operating system's name for a file name the player typed (code page
  // 437). May raise the failure of a name that must not be used.
  virtual std::string FileSystemName(const std::string& cp437Name) = 0;
  // A new job on the system's print spooler.
  virtual std::unique_ptr<PrintJob> StartPrintJob() = 0;
};

}  // namespace platform
