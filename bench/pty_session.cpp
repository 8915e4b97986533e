// SPDX-License-Identifier: MIT
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Runs a program on a pseudo-terminal and follows its output through a terminal model. The
// constructor forks; the child makes the slave side its controlling terminal and sends its start
// time through a pipe just before exec. After that, ReadOnce is the one place where output is
// read, counted and fed to the model, and the waiting methods are loops around it. Nothing reads
// in the background, so the screen, the byte count and the change time move on only while one of
// those methods runs.
extern char** environ;

namespace bench {

namespace {

// Call this straight after the failing call, since a later library call may overwrite errno.
std::string Failed(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

std::string NameOf(const std::string& variable) {
  return variable.substr(0, variable.find('='));
}

// The caller's environment with the terminal type and locale fixed, the
// `settings` in place of the caller's, and nothing that would make the
// program size itself other than by the pty.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> result{"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
  result.insert(result.end(), settings.begin(), settings.end());
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = NameOf(variable);
    // Entries already in the result win: with TERM=xterm-256color in front, a caller's TERM=linux
    // is dropped.
    const bool set = std::any_of(result.begin(), result.end(),
                                 [&name](const std::string& kept) { return NameOf(kept) == name; });
    if (!set && name != "LINES" && name != "COLUMNS" && name != "TMUX") result.push_back(variable);
  }
  return result;
}

[[noreturn]] void BecomeProgram(const std::string& slaveName, std::vector<std::string> command,
                                const std::string& directory, int startPipe,
                                std::vector<std::string> environment) {
  // A new session has no controlling terminal, which TIOCSCTTY requires before it can make the
  // slave one.
  setsid();
  const int slave = open(slaveName.c_str(), O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  // If open returned 0, 1 or 2, the descriptor is itself a standard stream and must stay open.
  if (slave > STDERR_FILENO) close(slave);
  if (chdir(directory.c_str()) != 0) _exit(126);
  // These pointers lead into the strings of `environment` and, below, `command`, so neither vector
  // may change before execve.
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The time is taken last, so the set-up above does not count as start-up. Exit status 126 means
  // the set-up failed, 127 that execve did.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (write(startPipe, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) _exit(126);
  // execve does no PATH search, and after the chdir a relative program path is resolved from
  // `directory`.
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& directory,
                       const std::vector<std::string>& settings,
                       const std::vector<std::string>& arguments) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error(Failed("pseudo-terminal"));
  }
  const std::string slaveName = ptsname(master_);
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  // Set before the fork, so the program finds 25 rows by 80 columns at its first query.
  ioctl(master_, TIOCSWINSZ, &size);
  int startPipe[2];
  if (pipe2(startPipe, O_CLOEXEC) != 0) throw std::runtime_error(Failed("pipe"));
  std::vector<std::string> environment = ProgramEnvironment(settings);
  std::vector<std::string> command{program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(Failed("fork"));
  if (pid_ == 0) BecomeProgram(slaveName, command, directory, startPipe[1], environment);
  // With the parent's write end closed, a child that exits before writing leaves no writer: the
  // read returns 0 instead of blocking, and `told` is false.
  close(startPipe[1]);
  timespec start{};
  const bool told = read(startPipe[0], &start, sizeof start) == static_cast<ssize_t>(sizeof start);
  close(startPipe[0]);
  if (!told) throw std::runtime_error("could not start " + program);
  // The child's reading fits this clock because steady_clock counts CLOCK_MONOTONIC on Linux.
  started_ = Clock::time_point(std::chrono::seconds(start.tv_sec) +
                               std::chrono::nanoseconds(start.tv_nsec));
  lastChange_ = started_;
}

PtySession::~PtySession() {
  // A session left early, by an exception for instance, still has its program running; killing and
  // reaping it leaves no zombie. After WaitForExit the pid may already belong to another process,
  // so it must not be signalled.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

// One read of what has arrived, waiting at most `wait`; false when nothing came.
bool PtySession::ReadOnce(milliseconds wait) {
  pollfd watched{master_, POLLIN, 0};
  if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0) return false;
  std::array<char, 65536> buffer;
  const ssize_t got = read(master_, buffer.data(), buffer.size());
  if (got <= 0) return false;  // EIO: the program has closed the terminal
  // Taken before the bytes are parsed, so the cost of Feed and of the comparison is not part of
  // any latency.
  const Clock::time_point arrived = Clock::now();
  bytes_ += static_cast<std::size_t>(got);
  const std::vector<Cell> before = screen_.Cells();
  screen_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  if (screen_.Cells() != before) lastChange_ = arrived;
  return true;
}

void PtySession::ReadUntil(const std::function<bool()>& condition, const std::string& what,
                           milliseconds patience) {
  const Clock::time_point end = Clock::now() + patience;
  while (!condition()) {
    const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
    if (left.count() <= 0) {
      throw std::runtime_error("timed out waiting for " + what + "; the screen:\n" +
                               screen_.ScreenText());
    }
    ReadOnce(std::min(left, milliseconds(50)));
  }
}

void PtySession::WaitForText(const std::string& text) {
  ReadUntil([&] { return screen_.ScreenText().find(text) != std::string::npos; },
            "\"" + text + "\"");
}

void PtySession::WaitForQuiet(milliseconds quiet) {
  const Clock::time_point end = Clock::now() + kPatience;
  while (ReadOnce(quiet)) {
    if (Clock::now() > end) throw std::runtime_error("the output never went quiet");
  }
}

void PtySession::ReadFor(milliseconds length) {
  const Clock::time_point end = Clock::now() + length;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    // duration_cast truncates: with 0.4 ms left it gives 0, and poll would return at once and
    // spin. The extra millisecond makes it wait instead.
    ReadOnce(std::chrono::duration_cast<milliseconds>(end - now) + milliseconds(1));
  }
}

void PtySession::Type(std::string_view keys) {
  // One key at a time, as a player types them.
  for (char key : keys) {
    if (write(master_, &key, 1) != 1) throw std::runtime_error(Failed("typing"));
  }
}

int PtySession::WaitForExit() {
  // Drain the output first: a program blocked on a full terminal never ends.
  const Clock::time_point end = Clock::now() + kPatience;
  int status = 0;
  for (;;) {
    ReadOnce(milliseconds(10));
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (Clock::now() > end) throw std::runtime_error("the program did not end");
  }
  exited_ = true;
  // Bytes written between the last read and the program's end are still buffered; this collects
  // them without waiting.
  while (ReadOnce(milliseconds(0))) {
  }
  return status;
}

// The scheduler's own account, in nanoseconds: /proc/<pid>/stat counts in
// 10 ms ticks, too coarse for an idle program.
std::chrono::nanoseconds PtySession::ProcessorTime() const {
  std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
  long long onCpu = -1;
  if (schedstat >> onCpu) return std::chrono::nanoseconds(onCpu);
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name in parentheses may itself contain spaces or ')', so counting starts after the
  // last ')', at field 3. Fields 14 and 15 are user and system time in ticks.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long long user = 0;
  long long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) system = std::stoll(field);
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  // With 100 ticks a second, 3 ticks become 30,000,000 ns.
  return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / ticks);
}

long PtySession::PeakResidentKib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel drops this line once the program has exited, so ask while it still runs.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM for the program");
}

}  // namespace bench
