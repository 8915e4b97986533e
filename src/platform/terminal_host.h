#pragma once
// The host of the real program: the terminal through ncursesw, signals, the
// clock and the print spooler.

#include <curses.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/terminal_host_display.h"
#include "platform/terminal_host_signals.h"

namespace platform {

// The locale's character set is UTF-8, so the terminal can show Unicode.
bool LocaleIsUtf8();

class TerminalHost final : public Host {
 public:
  // Takes over the terminal on standard input and output (full screen, raw
  // keys); none when the terminal cannot be driven (an unknown TERM).
  static std::unique_ptr<TerminalHost> Open();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Gives the terminal back as it was; what is printed afterwards stays in
  // the shell. Idempotent.
  void Restore();

  void Present(const TextScreen& screen, bool waiting) override;
  HostEvent NextEvent(Deadline deadline, Watched watched) override;
  void Beep() override;
  TimeOfDay Now() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;

 private:
  enum class Input { ready, none, ended, watchedReady };

  void StartSound(int hertz, double ticks, int milliseconds) override;
  TerminalHost(SCREEN* terminal, const termios& startModes);
  std::string LeaveFullScreenOutput() const;
  Input WaitForInput(Deadline deadline, Watched watched);

  SCREEN* terminal_;
  SignalWatch signals_;
  TerminalDisplay display_;
  const bool linuxConsole_;
  bool restored_ = false;
  bool inputEnded_ = false;
  // From the start: the screen's first picture is the one a wait shows.
  std::chrono::steady_clock::time_point lastPresent_ = std::chrono::steady_clock::now();
};

}  // namespace platform
