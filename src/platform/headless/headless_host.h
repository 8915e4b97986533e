#pragma once
// The host of a run without a terminal: nobody at a keyboard, nothing on a
// screen, and the printer's listing written to standard output.

#include "platform/pc/host.h"

namespace platform {

class HeadlessHost : public Host {
 public:
  // The listing goes to `outputFd` (standard output) in the locale's
  // character set, each line ended by a line feed.
  explicit HeadlessHost(int outputFd);

  void Present(TextScreen&, bool) override {}
  // Time passes until the deadline, or the watched descriptor is ready. A
  // wait for a key alone would never end: there is no keyboard, so its
  // input has ended.
  HostEvent NextEvent(Deadline deadline, Watched watched) override;
  // Nobody can press a key.
  bool LookDue() override { return false; }
  void Beep() override {}
  void StartSound(int, double, int) override {}
  TimeOfDay Now() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;
  bool HasKeyboard() const override { return false; }

 private:
  int outputFd_;
};

}  // namespace platform
