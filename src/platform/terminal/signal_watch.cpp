// SPDX-License-Identifier: MIT
#include "platform/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// Signals whose default would end the program with the terminal left raw:
// they unwind as SIGTERM does. The real-time ones are added at run time.
constexpr std::array kTerminating{SIGTERM, SIGHUP,    SIGQUIT, SIGINT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR};
// Signals after which nothing of the program can be trusted.
constexpr std::array kCrashes{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGXCPU, SIGSYS, SIGTRAP};

// Everything a handler touches: set up before the handlers are installed.
int wakeRead = -1;
int wakeWrite = -1;
volatile std::sig_atomic_t terminating = 0;
volatile std::sig_atomic_t breaks = 0;
volatile std::sig_atomic_t suspensions = 0;
volatile std::sig_atomic_t continuations = 0;
struct sigaction ncursesResize {};
bool watchingResizes = false;
termios crashModes{};
bool haveCrashModes = false;
std::array<char, 256> crashOutput{};
std::size_t crashOutputLength = 0;

void Wake() {
  const char byte = 0;
  // A full pipe already wakes the reader; nothing more to do then.
  [[maybe_unused]] ssize_t written = write(wakeWrite, &byte, 1);
}

void OnTerminatingSignal(int signal) {
  int savedErrno = errno;
  if (signal == SIGINT) {
    breaks = 1;
  } else if (terminating == 0) {
    terminating = signal;
  }
  Wake();
  errno = savedErrno;
}

void OnSuspend(int) {
  int savedErrno = errno;
  suspensions = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  continuations = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int signal, siginfo_t* info, void* context) {
  int savedErrno = errno;
  if ((ncursesResize.sa_flags & SA_SIGINFO) != 0) {
    ncursesResize.sa_sigaction(signal, info, context);
  } else if (ncursesResize.sa_handler != SIG_DFL && ncursesResize.sa_handler != SIG_IGN) {
    ncursesResize.sa_handler(signal);
  }
  Wake();
  errno = savedErrno;
}

// Async-signal-safe calls only. The handler is installed with SA_RESETHAND,
// so the raised signal takes its default action once the handler returns.
void OnCrash(int signal) {
  if (haveCrashModes) tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, crashOutput.data(), crashOutputLength);
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void InstallTerminating(void (*handler)(int)) {
  for (int signal : kTerminating) Install(signal, handler, 0);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, handler, 0);
}

}  // namespace

void IgnoreWriteFaultSignals() {
  Install(SIGPIPE, SIG_IGN, 0);
  Install(SIGXFSZ, SIG_IGN, 0);
}

bool OpenWakePipe() {
  if (wakeRead >= 0) return true;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  wakeRead = ends[0];
  wakeWrite = ends[1];
  return true;
}

SignalWatch::SignalWatch() {
  assert(wakeRead >= 0);
  terminating = 0;
  breaks = 0;
  suspensions = 0;
  continuations = 0;
  // No SA_RESTART: a blocking call returns with EINTR and the program sees
  // the flag at its next step boundary.
  InstallTerminating(OnTerminatingSignal);
  for (int signal : kCrashes) Install(signal, OnCrash, static_cast<int>(SA_RESETHAND));
  // Replaces the handler of newterm, which would stop the process at once,
  // in the middle of whatever it drew.
  Install(SIGTSTP, OnSuspend, 0);
  // A stop the program did not make (SIGSTOP, a stop the shell never saw)
  // ends with this, after the shell has had the terminal.
  Install(SIGCONT, OnContinue, 0);
}

SignalWatch::~SignalWatch() {
  Release();
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

void SignalWatch::PrepareCrashRestore(const termios& modes, std::string_view output) {
  crashModes = modes;
  haveCrashModes = true;
  crashOutputLength = std::min(output.size(), crashOutput.size());
  std::memcpy(crashOutput.data(), output.data(), crashOutputLength);
}

void SignalWatch::WatchResizes() {
  struct sigaction action {};
  action.sa_sigaction = OnResize;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  watchingResizes = sigaction(SIGWINCH, &action, &ncursesResize) == 0;
}

void SignalWatch::Release() {
  InstallTerminating(SIG_DFL);
  Install(SIGTSTP, SIG_DFL, 0);
  Install(SIGCONT, SIG_DFL, 0);
  for (int signal : kCrashes) Install(signal, SIG_DFL, 0);
  if (watchingResizes) sigaction(SIGWINCH, &ncursesResize, nullptr);
  watchingResizes = false;
}

int SignalWatch::WakeDescriptor() const {
  return wakeRead;
}

void SignalWatch::Drain() {
  std::array<char, 64> bytes;
  while (read(wakeRead, bytes.data(), bytes.size()) > 0) {
  }
}

int SignalWatch::TerminatingSignal() const {
  return terminating;
}

bool SignalWatch::TakeSuspension() {
  if (suspensions == 0) return false;
  suspensions = 0;
  return true;
}

void SignalWatch::StopUntilContinued() {
  Install(SIGTSTP, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // The whole process group stops, as for Ctrl+Z in a cooked terminal. An
  // orphaned group is not stopped by the kernel: the call returns at once.
  kill(0, SIGTSTP);
  suspensions = 0;
  continuations = 0;
  Install(SIGTSTP, OnSuspend, 0);
}

bool SignalWatch::TakeContinuation() {
  if (continuations == 0) return false;
  continuations = 0;
  return true;
}

bool SignalWatch::TakeBreak() {
  if (breaks == 0) return false;
  breaks = 0;
  return true;
}

}  // namespace platform
