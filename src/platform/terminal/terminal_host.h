// SPDX-License-Identifier: MIT
#pragma once
// The host of the real program: the terminal through ncursesw, signals, the
// clock and the print spooler. Only the interface: what drives the terminal
// stays in the source, so that the program's own files never see curses.

#include <memory>

#include "platform/pc/host.h"

namespace platform {

class TerminalHost : public Host {
 public:
  // Takes over the terminal on standard input and output (full screen, raw
  // keys); none when the terminal cannot be driven (an unknown TERM), errno
  // then saying whether the system ran short of descriptors or memory.
  static std::unique_ptr<TerminalHost> Open();

  // Gives the terminal back as it was; what is printed afterwards stays in
  // the shell. Idempotent.
  virtual void Restore() = 0;
};

}  // namespace platform
