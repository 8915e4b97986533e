// SPDX-License-Identifier: MIT
#pragma once
// Signals, as the terminal host sees them: terminating signals and SIGINT
// become flags and a byte on a self-pipe, so that a wait in poll() wakes at
// once; a crash puts the terminal back before the process dies.

#include <termios.h>

#include <string_view>

namespace platform {

// SIGPIPE and SIGXFSZ ignored: a print job whose spooler has gone and a file
// beyond the size limit are failed writes, not the end of the program.
void IgnoreWriteFaultSignals();

// The self-pipe the handlers write to; made before anything else, since the
// program cannot wait for keys and signals together without it. False when
// it cannot be made.
bool OpenWakePipe();

class SignalWatch {
 public:
  // Installs the handlers; there is one watch in the process at a time, and
  // the wake pipe is open.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // What a crash writes and sets before dying: the terminal modes the program
  // started with and the output that leaves full-screen mode.
  void PrepareCrashRestore(const termios& modes, std::string_view output);
  // Wakes the self-pipe on a window size change too, after ncurses' own
  // handler (installed by newterm) has noted the change.
  void WatchResizes();
  // Default actions again, for the way out.
  void Release();

  // Readable when a signal has arrived; Drain() empties it.
  int WakeDescriptor() const;
  void Drain();

  // The first terminating signal that arrived (SIGTERM, SIGHUP, SIGQUIT, the
  // user and timer signals, the real-time ones), or 0.
  int TerminatingSignal() const;
  // True once for every SIGTSTP.
  bool TakeSuspension();
  // Stops the process group as the default SIGTSTP does, and returns once it
  // is continued (at once when the group is orphaned); the handler again then.
  void StopUntilContinued();
  // True once for every SIGCONT but the one that ends StopUntilContinued.
  bool TakeContinuation();
  // True once for every SIGINT, which the host hands on as its break event.
  bool TakeBreak();
};

}  // namespace platform
