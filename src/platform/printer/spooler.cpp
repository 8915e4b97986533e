#include "platform/printer/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/pc/failure.h"
#include "platform/pc/pc.h"

extern char** environ;

namespace platform {
namespace {

// No `lp` on PATH, or only one that may not be run: there is no printer.
FailureCode FailureOfSpawn(int error) {
  if (error == ENOENT || error == EACCES) return failure::kDeviceUnavailable;
  return FailureForErrno(error, Access::writing);
}

// Starts `lp` reading `input` and writing its errors to `errors`, with
// nothing else of ours: its output goes to /dev/null, every other descriptor
// is closed, every signal has its default action and none is blocked. It runs
// in a session of its own, so that it has no terminal to write to or prompt
// on, and so that killing its process group stops whatever it started too.
// Returns 0 or the errno.
int SpawnLp(int input, int errors, pid_t& lp) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  sigset_t everySignal;
  sigset_t noSignal;
  sigfillset(&everySignal);
  sigemptyset(&noSignal);
  // No argument but the name: the default printer reads the job from standard
  // input, and no text of the program's ever becomes an option.
  char name[] = "lp";
  char* const arguments[] = {name, nullptr};

  int error = posix_spawn_file_actions_init(&actions);
  if (error != 0) return error;
  error = posix_spawnattr_init(&attributes);
  if (error != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return error;
  }
  error = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  if (error == 0) {
    error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (error == 0) {
    error = posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  }
  if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &everySignal);
  if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &noSignal);
  if (error == 0) error = posix_spawnp(&lp, name, &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Takes a SIGPIPE that our own write raised off the pending signals.
void DiscardPipeSignal(const sigset_t& pipeSignal) {
  const timespec immediately{0, 0};
  while (sigtimedwait(&pipeSignal, nullptr, &immediately) < 0 && errno == EINTR) {
  }
}

// Writes until every byte is written or a write fails, an interrupted one
// included; `bytes` keeps what is left. SIGPIPE is held back meanwhile, so
// that a reader that has gone away is a failed write and never the end of
// the program, whatever the program's SIGPIPE disposition. Returns 0 or the
// errno.
int WriteAll(int fd, std::string_view& bytes) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t savedMask;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &savedMask);
  sigset_t pending;
  sigpending(&pending);
  const bool pipeSignalWasPending = sigismember(&pending, SIGPIPE) == 1;

  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else {
      error = errno;
    }
  }
  // A SIGPIPE pending from before is not ours to take.
  if (error == EPIPE && !pipeSignalWasPending) DiscardPipeSignal(pipeSignal);
  pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
  return error;
}

// How long lp may take to hand the job on once its input has ended.
constexpr int kFinishLimit = 15'000;
// The longest text of lp's own words that a failure carries.
constexpr std::size_t kDetailLength = 70;
// Enough bytes of lp's first line for that many characters in UTF-8.
constexpr std::size_t kKeptErrorBytes = 4 * kDetailLength;

// Spoolers that were left to finish on their own, reaped when they have.
std::vector<int> leftRunning;  // their pidfds

void ReapLeftRunning() {
  std::erase_if(leftRunning, [](int pidfd) {
    siginfo_t info{};
    const int result =
        waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED | WNOHANG);
    if (result == 0 && info.si_pid == 0) return false;
    ::close(pidfd);
    return true;
  });
}

// The first line of what lp wrote on its standard error, in code page 437,
// without control characters or trailing blanks, at most kDetailLength long.
std::string FirstLineOf(std::string_view errors) {
  std::string line;
  for (char c : cp437::FromUtf8(errors.substr(0, errors.find('\n')))) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code != 127) line += c;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line.substr(0, kDetailLength);
}

class SpoolerJob final : public PrintJob {
 public:
  // One job's process and descriptors, made and passed in this order by
  // StartSpoolerJob alone.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
  SpoolerJob(pid_t lp, int pidfd, int input, int errors)
      : lp_(lp), pidfd_(pidfd), input_(input), errors_(errors) {}
  ~SpoolerJob() override {
    if (!reaped_) {
      // A job whose input has ended is complete: lp may finish it on its own.
      if (input_ < 0) {
        leftRunning.push_back(std::exchange(pidfd_, -1));
      } else {
        Kill();
      }
    }
    if (input_ >= 0) ::close(input_);
    if (pidfd_ >= 0) ::close(pidfd_);
    ::close(errors_);
    ReapLeftRunning();
  }
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  void Write(std::string_view bytes) override {
    if (broken_ || input_ < 0) return;
    for (;;) {
      const int error = WriteAll(input_, bytes);
      if (error == 0) return;
      // A signal interrupted the write, or lp is not reading yet: a break key
      // or the end of the program unwinds here, and the job is thrown away
      // with the listing.
      if (error == EINTR) {
        StepBoundary();
        continue;
      }
      if (error == EAGAIN) {
        WaitUntil(kNoDeadline, {input_, POLLOUT});
        CollectErrors();
        continue;
      }
      // The listing goes on and the failure waits for its end. Whatever lp
      // has read is half a listing: nothing of it may be printed.
      broken_ = true;
      Kill();
      return;
    }
  }

  void Finish() override {
    if (input_ < 0) Raise(failure::kDeviceFault);
    ::close(std::exchange(input_, -1));
    if (!reaped_ && !AwaitExit(DeadlineIn(kFinishLimit))) {
      Kill();
      Raise(failure::kDeviceFault, "lp did not finish within 15 seconds.");
    }
    if (!reaped_) Reap(0);
    CollectErrors();
    const bool succeeded = info_.si_code == CLD_EXITED && info_.si_status == 0;
    if (broken_ || !succeeded) Raise(failure::kDeviceFault, FailureDetail());
  }

 private:
  // Waits until lp has exited or the deadline has passed; a break key
  // unwinds.
  bool AwaitExit(Deadline deadline) {
    for (;;) {
      const WaitEnd end = WaitUntil(deadline, {pidfd_, POLLIN});
      CollectErrors();
      if (end == WaitEnd::ready) return true;
      if (end == WaitEnd::deadline) return false;
    }
  }

  // Kills lp and all it started, and reaps it. While its input is open
  // nothing of it has seen the end of the input, so no job is submitted.
  void Kill() noexcept {
    if (reaped_) return;
    killpg(lp_, SIGKILL);
    Reap(0);
  }

  void Reap(int options) noexcept {
    siginfo_t info{};
    int result;
    do {
      result = waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_), &info,
                      WEXITED | options);
    } while (result < 0 && errno == EINTR);
    if (result == 0 && info.si_pid == 0) return;  // still running
    info_ = info;
    reaped_ = true;
  }

  // Takes what lp has written on its standard error so far, keeping the start
  // of its first line, so that lp never waits for room in the pipe.
  void CollectErrors() {
    std::array<char, 4096> bytes;
    ssize_t got;
    while ((got = ::read(errors_, bytes.data(), bytes.size())) > 0) {
      const std::string_view text(bytes.data(), static_cast<std::size_t>(got));
      if (errorBytes_.find('\n') != std::string::npos) continue;
      errorBytes_ +=
          text.substr(0, kKeptErrorBytes - std::min(errorBytes_.size(), kKeptErrorBytes));
    }
  }

  // lp's own words where it said something; otherwise how it ended.
  std::string FailureDetail() const {
    std::string line = FirstLineOf(errorBytes_);
    if (!line.empty()) return line;
    // A refusing lp may exit before it reads: its status says more than the
    // broken pipe that it left behind.
    if (info_.si_code == CLD_EXITED && info_.si_status != 0) {
      return "lp ended with exit status " + std::to_string(info_.si_status) + ".";
    }
    if (broken_) return "lp stopped reading the listing.";
    return "lp was ended by signal " + std::to_string(info_.si_status) + ".";
  }

  pid_t lp_;
  int pidfd_;
  int input_;   // the write end of lp's standard input; -1 once ended
  int errors_;  // the read end of lp's standard error
  std::string errorBytes_;
  bool broken_ = false;  // a write failed: the job cannot be whole
  bool reaped_ = false;
  siginfo_t info_{};  // how lp ended, once reaped
};

// A pipe whose ends are closed when this goes away, unless taken.
struct Pipe {
  Pipe() {
    if (pipe2(ends, O_CLOEXEC) != 0) Raise(FailureForErrno(errno, Access::writing));
  }
  ~Pipe() {
    for (int end : ends) {
      if (end >= 0) ::close(end);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int Take(int end) { return std::exchange(ends[end], -1); }
  int ends[2] = {-1, -1};
};

}  // namespace

std::unique_ptr<PrintJob> StartSpoolerJob() {
  ReapLeftRunning();
  Pipe input;
  Pipe errors;
  pid_t lp = -1;
  const int error = SpawnLp(input.ends[0], errors.ends[1], lp);
  if (error != 0) Raise(FailureOfSpawn(error));
  const int pidfd = pidfd_open(lp, 0);
  if (pidfd < 0) {
    const int pidfdError = errno;
    killpg(lp, SIGKILL);
    while (waitpid(lp, nullptr, 0) < 0 && errno == EINTR) {
    }
    Raise(FailureForErrno(pidfdError, Access::writing));
  }
  // Writes that would wait for lp return instead, so that the wait can look
  // at the keyboard; lp's errors are read as they come.
  fcntl(input.ends[1], F_SETFL, O_NONBLOCK);
  fcntl(errors.ends[0], F_SETFL, O_NONBLOCK);
  return std::make_unique<SpoolerJob>(lp, pidfd, input.Take(1), errors.Take(0));
}

}  // namespace platform
