// SPDX-License-Identifier: MIT
// Tirvo: opens the terminal, runs the program, gives the terminal back and
// leaves the program's last line in the shell.
//
// The process-wide variables, and why each is one:
// - the PC in use (platform/pc/pc.cpp), installed for a run by PcInUse; one
//   machine, as the program has one screen and one keyboard.
// - platform::TheSystemCalls(): the system calls the channels make,
//   replaceable as a whole so that tests can make them fail.
// - console::RunState, game::GameSetup: the run-wide values every dialogue
//   reads and writes; a restart resets both.
// - generate::RandomSource: the random state, which lives through restarts.
// - the banner reader (shell/banner_text.cpp): the start screen's texts are
//   read in order, and the menu sets the reader back.
// - the spooler's jobs left running (platform/printer/spooler.cpp): an lp left to
//   finish after a break outlives its job, and is reaped later.
// - the signal handlers' state (platform/terminal/signal_watch.cpp): a
//   handler can reach nothing else.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/pc/unwinding.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_host.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/scripted_listing.h"

namespace {

constexpr int kNotWritten = 1;
constexpr int kCannotStart = 1;
constexpr int kNoTerminal = 2;
constexpr int kCannotGoOn = 1;

platform::ProgramExit RunOn(platform::TerminalHost& host) {
  platform::Pc pc(host);
  platform::PcInUse inUse(pc);
  return shell::RunProgram();
}

void PrintLastLine(const std::string& cp437Line) {
  if (cp437Line.empty()) return;
  const std::string text = platform::cp437::ToLocale(cp437Line);
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

// Dies of the signal that ended the program, so the exit status says so.
[[noreturn]] void DieOf(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

// Help that could not be written (a full disk, a closed pipe) is no success.
int Answer(const shell::CommandLineAnswer& answer) {
  std::fputs(answer.errors.c_str(), stderr);
  if (std::fputs(answer.output.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tirvo: cannot write to standard output: %s\n", std::strerror(errno));
    return kNotWritten;
  }
  return answer.status;
}

// Whether the process may still open a file. The terminal library tries
// several places for the terminal's description, so its errno tells only of
// the last.
bool DescriptorsLeft() {
  const int probe = ::dup(STDERR_FILENO);
  if (probe < 0) return errno != EMFILE && errno != ENFILE;
  ::close(probe);
  return true;
}

int CannotStart(const char* reason) {
  std::fprintf(stderr, "tirvo: cannot start: %s\n", reason);
  return kCannotStart;
}

// Characters in the locale's set, numbers with a decimal point.
void UseTheLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
}

// Memory that ran out where no dialogue could say so; nothing here needs more.
int NoMemoryLeft(const char* what, std::string_view name) {
  std::fputs("tirvo: ", stderr);
  std::fputs(what, stderr);
  std::fwrite(name.data(), 1, name.size(), stderr);
  std::fputs(": there is not enough memory\n", stderr);
  return kCannotGoOn;
}

// A listing asked for on the command line: no terminal, standard output as
// its printer, and the clock held at the seed of new games, if any.
int RunListing(const shell::ListingRequest& request) {
  platform::IgnoreWriteFaultSignals();
  UseTheLocale();
  try {
    platform::HeadlessHost host(STDOUT_FILENO, request.seed);
    platform::Pc pc(host);
    platform::PcInUse inUse(pc);
    const shell::ListingOutcome outcome = shell::RunScriptedListing(request);
    std::fputs(outcome.errors.c_str(), stderr);
    return outcome.status;
  } catch (const std::bad_alloc&) {
    return NoMemoryLeft("cannot list ", shell::ListedName(request));
  }
}

// The program in the terminal, given back as it was however the run ends.
int RunInTerminal(platform::TerminalHost& host) {
  platform::ProgramExit exit;
  try {
    exit = RunOn(host);
  } catch (const std::bad_alloc&) {
    host.Restore();
    return NoMemoryLeft("cannot go on", "");
  }
  host.Restore();
  PrintLastLine(exit.lastLine);
  if (exit.signal != 0) DieOf(exit.signal);
  return exit.status;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  const shell::CommandLineAnswer answer = shell::ReadCommandLine(arguments);
  if (answer.listing) return RunListing(*answer.listing);
  if (!answer.run) return Answer(answer);
  platform::IgnoreWriteFaultSignals();
  if (!platform::OpenWakePipe()) {
    std::perror("tirvo: cannot make a pipe to watch signals");
    return kCannotStart;
  }
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("tirvo: needs a terminal on standard input and output\n", stderr);
    return kNoTerminal;
  }
  UseTheLocale();
  errno = 0;
  std::unique_ptr<platform::TerminalHost> host = platform::TerminalHost::Open();
  if (!host) {
    // The terminal's description may have been unreadable for want of a
    // descriptor or of memory: then the terminal is not to blame.
    const int error = errno;
    if (error == ENOMEM) return CannotStart("there is not enough memory");
    if (error == EMFILE || error == ENFILE || !DescriptorsLeft()) {
      return CannotStart("too many files are open");
    }
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "tirvo: cannot use the terminal (TERM=%s)\n", term ? term : "");
    return kNoTerminal;
  }
  return RunInTerminal(*host);
}
