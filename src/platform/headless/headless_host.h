// SPDX-License-Identifier: MIT
#pragma once
// The host of a run without a terminal: nobody at a keyboard, nothing on a
// screen, and the printer's listing written to standard output.

#include <optional>

#include "platform/pc/host.h"

namespace platform {

class HeadlessHost : public Host {
 public:
  // The listing goes to `outputFd` (standard output) in the locale's
  // character set, each line ended by a line feed. A `heldTime` is the time
  // of day for the whole run; otherwise the system clock's.
  explicit HeadlessHost(int outputFd, std::optional<TimeOfDay> heldTime = std::nullopt);

  void Present(TextScreen&, bool) override {}
  // Time passes until the deadline, or the watched descriptor is ready. A
  // wait for a key alone would never end: there is no keyboard, so its
  // input has ended.
  HostEvent NextEvent(Deadline deadline, Watched watched) override;
  void Beep() override {}
  void StartSound(int, double, int) override {}
  TimeOfDay Now() override;
  bool TimeOfDayHeld() const override { return heldTime_.has_value(); }
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;
  bool HasKeyboard() const override { return false; }

 private:
  int outputFd_;
  std::optional<TimeOfDay> heldTime_;
};

}  // namespace platform
