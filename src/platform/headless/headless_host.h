// SPDX-License-Identifier: MIT
#pragma once
// The host of a run without a terminal: nobody at a keyboard, nothing on a
// screen, and the printer's listing written to standard output.

#include <optional>

#include "platform/headless/sleep_clock.h"
#include "platform/pc/host.h"

namespace platform {

class HeadlessHost : public Host {
 public:
  // The listing goes to `outputFd` (standard output) in the locale's
  // character set, each line ended by a line feed. With a `seed` the clocks
  // start at that time of day and move only by the program's sleeps, which
  // take no real time; otherwise they are the system's.
  explicit HeadlessHost(int outputFd, std::optional<TimeOfDay> seed = std::nullopt);

  void Present(TextScreen&, bool) override {}
  // Time passes until the deadline (at once under a seed), or the watched
  // descriptor is ready. A wait for a key alone would never end: there is
  // no keyboard, so its input has ended.
  HostEvent NextEvent(Deadline deadline, Watched watched) override;
  // Nobody can press a key.
  bool LookDue() override { return false; }
  void Beep() override {}
  void StartSound(int, double, int) override {}
  TimeOfDay Now() override;
  long long SteadyMilliseconds() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;
  bool HasKeyboard() const override { return false; }

 private:
  HostEvent Slept(Deadline deadline, Watched watched);

  int outputFd_;
  std::optional<SleepClock> clock_;
};

}  // namespace platform
