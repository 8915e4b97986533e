// SPDX-License-Identifier: MIT
// Starting short of descriptors or of memory: Tirvo names what ran out,
// with status 1, and never blames the terminal for it.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/sanitizer.h"

namespace e2e {
namespace {

struct Start {
  int waitStatus = -1;
  std::string output;  // what it wrote on its terminal
  bool ran = false;    // it took the terminal over, and was then ended
};

// Tirvo in a terminal of its own under `limit` of `resource`.
Start StartUnder(int resource, rlim_t limit) {
  Start start;
  int terminal = -1;
  winsize size{25, 80, 0, 0};
  // Found before the fork: the child makes only async-signal-safe calls.
  const long openMax = sysconf(_SC_OPEN_MAX);
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    for (long fd = STDERR_FILENO + 1; fd < openMax; ++fd) close(static_cast<int>(fd));
    const rlimit rlim{limit, limit};
    if (setrlimit(resource, &rlim) != 0) _exit(99);
    char term[] = "TERM=xterm-256color";
    char locale[] = "LC_ALL=C.UTF-8";
    char* environment[] = {term, locale, nullptr};
    char* arguments[] = {const_cast<char*>(TIRVO_BINARY), nullptr};
    execve(TIRVO_BINARY, arguments, environment);
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    pollfd output{terminal, POLLIN, 0};
    if (poll(&output, 1, 100) <= 0) continue;
    char bytes[4096];
    const ssize_t got = read(terminal, bytes, sizeof bytes);
    if (got <= 0) break;  // the terminal's other end closed: it has left
    start.output.append(bytes, static_cast<std::size_t>(got));
    // The alternate screen: the terminal was taken over.
    if (start.output.find("\033[?1049h") != std::string::npos) {
      start.ran = true;
      kill(child, SIGTERM);
      break;
    }
  }
  waitpid(child, &start.waitStatus, 0);
  close(terminal);
  return start;
}

// The first line it wrote: the sanitizer, where the tests run under it, may
// have its own words after Tirvo's.
std::string FirstLine(const std::string& output) {
  return output.substr(0, output.find('\n') + 1);
}

bool ExitedWith(const Start& start, int status) {
  return WIFEXITED(start.waitStatus) && WEXITSTATUS(start.waitStatus) == status;
}

TEST(StartUp, TooFewDescriptorsForTheTerminalDescriptionAreSaid) {
  // Standard input, output and error, and the wake-up pipe: nothing left
  // for the terminal's description.
  const Start start = StartUnder(RLIMIT_NOFILE, 5);
  EXPECT_TRUE(ExitedWith(start, 1)) << start.waitStatus;
  EXPECT_EQ(FirstLine(start.output), "tirvo: cannot start: too many files are open\r\n");
}

// Address-space limits from where the loader fails to where Tirvo runs:
// every start in between that fails says memory ran out.
TEST(StartUp, MemoryRunningOutIsSaidAndNeverBlamesTheTerminal) {
  if (testing_support::kSanitizerReservesAddressSpace)
    GTEST_SKIP() << "the sanitizer needs the room";
  const std::string notEnough = "tirvo: cannot start: there is not enough memory\r\n";
  int saidSo = 0;
  int ranInARow = 0;
  for (rlim_t kilobytes = 2048; kilobytes < 64 * 1024 && ranInARow < 3; kilobytes += 64) {
    SCOPED_TRACE(testing::Message() << "ulimit -v " << kilobytes);
    const Start start = StartUnder(RLIMIT_AS, kilobytes * 1024);
    ranInARow = start.ran ? ranInARow + 1 : 0;
    if (start.ran) continue;
    if (ExitedWith(start, 127)) continue;  // the loader could not map the program
    EXPECT_TRUE(ExitedWith(start, 1)) << start.waitStatus;
    EXPECT_EQ(start.output, notEnough);
    saidSo += start.output == notEnough;
  }
  EXPECT_EQ(ranInARow, 3);
  EXPECT_GT(saidSo, 0);
}

}  // namespace
}  // namespace e2e
