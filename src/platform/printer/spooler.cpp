// SPDX-License-Identifier: MIT
#include "platform/printer/spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/descriptor.h"
#include "platform/files/system_calls.h"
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

#if TIRVO_HAVE_SPAWN_ADDCLOSEFROM
int AddCloseFrom(posix_spawn_file_actions_t& actions, int lowest) {
  return posix_spawn_file_actions_addclosefrom_np(&actions, lowest);
}
#else
// A C library without closefrom for a spawn: every descriptor open now from
// `lowest` on is closed one by one (printing runs on the program's one
// thread, so none is opened between the look and the spawn).
int AddCloseFrom(posix_spawn_file_actions_t& actions, int lowest) {
  const long limit = sysconf(_SC_OPEN_MAX);
  for (long fd = lowest; fd < limit; ++fd) {
    if (fcntl(static_cast<int>(fd), F_GETFD) < 0) continue;
    const int error = posix_spawn_file_actions_addclose(&actions, static_cast<int>(fd));
    if (error != 0) return error;
  }
  return 0;
}
#endif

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
  if (error == 0) error = AddCloseFrom(actions, STDERR_FILENO + 1);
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
// How long lp may leave the rest of the listing waiting without taking a
// byte of it.
constexpr int kTakeLimit = 15'000;
// The longest text of lp's own words that a failure carries: more than the
// screen shows, which shortens it where it must.
constexpr std::size_t kDetailLength = 256;
// Enough bytes of lp's first line for that many characters in UTF-8.
constexpr std::size_t kKeptErrorBytes = 4 * kDetailLength;

// Where pidfd_open is missing or refused (old kernels, seccomp filters,
// valgrind), the end of lp is a SIGCHLD, which its handler turns into a byte
// on this pipe for the waits to watch.
int childSignalRead = -1;
int childSignalWrite = -1;

void OnChildSignal(int) {
  const int savedErrno = errno;
  const char byte = 0;
  // A full pipe already wakes the wait; nothing more to do then.
  [[maybe_unused]] const ssize_t written = ::write(childSignalWrite, &byte, 1);
  errno = savedErrno;
}

// Makes the pipe once and installs the handler each time, in case something
// reset SIGCHLD meanwhile. Returns 0 or the errno.
int WatchChildSignals() {
  if (childSignalRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return errno;
    childSignalRead = ends[0];
    childSignalWrite = ends[1];
  }
  struct sigaction action {};
  action.sa_handler = OnChildSignal;
  // Restarted: a child's end is no reason to cut short any other call.
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGCHLD, &action, nullptr) == 0 ? 0 : errno;
}

void DrainChildSignals() {
  std::array<char, 64> bytes;
  while (::read(childSignalRead, bytes.data(), bytes.size()) > 0) {
  }
}

// Spoolers that were left to finish on their own, reaped when they have.
std::vector<pid_t> leftRunning;

void ReapLeftRunning() {
  std::erase_if(leftRunning, [](pid_t lp) { return waitpid(lp, nullptr, WNOHANG) != 0; });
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

// The one wait watches one descriptor; an epoll set, readable while any of
// its members is ready, lets it watch lp's errors together with its input or
// its end.
class WatchSet {
 public:
  explicit WatchSet(Descriptor set) : set_(std::move(set)) {}
  // Returns 0 or the errno. A descriptor and its event mask, in epoll's order.
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
  int Add(int fd, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    return epoll_ctl(set_.Get(), EPOLL_CTL_ADD, fd, &event) == 0 ? 0 : errno;
  }
  void Remove(int fd) { epoll_ctl(set_.Get(), EPOLL_CTL_DEL, fd, nullptr); }
  Watched Readable() const { return {set_.Get(), POLLIN}; }

 private:
  Descriptor set_;
};

// lp's descriptors, as StartSpoolerJob has made them.
struct LpEnds {
  pid_t lp;
  Descriptor exitWatch;  // its pidfd; none where SIGCHLD tells its end
  Descriptor input;      // the write end of its standard input
  Descriptor errors;     // the read end of its standard error
  WatchSet watch;        // already holding `input` and `errors`
};

class SpoolerJob final : public PrintJob {
 public:
  explicit SpoolerJob(LpEnds ends) : lp_(std::move(ends)) {}
  ~SpoolerJob() override {
    if (!reaped_) {
      // A job whose input has ended is complete: lp may finish it on its own.
      if (lp_.input) {
        Kill();
      } else {
        leftRunning.push_back(lp_.lp);
      }
    }
    ReapLeftRunning();
  }
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  void Write(std::string_view bytes) override {
    if (broken_ || !lp_.input) return;
    // Set while lp takes nothing of what waits for it.
    Deadline untouchedUntil = kNoDeadline;
    for (;;) {
      const std::size_t offered = bytes.size();
      const int error = WriteAll(lp_.input.Get(), bytes);
      if (bytes.size() < offered) untouchedUntil = kNoDeadline;
      if (error == 0) return;
      // A signal interrupted the write, or lp is not reading yet: a break key
      // or the end of the program unwinds here, and the job is thrown away
      // with the listing.
      if (error == EINTR) {
        StepBoundary();
        continue;
      }
      if (error == EAGAIN) {
        if (untouchedUntil == kNoDeadline) untouchedUntil = DeadlineIn(kTakeLimit);
        // lp may be waiting for room for its errors before it reads on.
        const WaitEnd end = WaitUntil(untouchedUntil, lp_.watch.Readable());
        CollectErrors();
        if (end == WaitEnd::ready) continue;
        endedBecause_ = "lp took no part of the listing for 15 seconds.";
      }
      // The listing goes on and the failure waits for its end. Whatever lp
      // has read is half a listing: nothing of it may be printed.
      broken_ = true;
      Kill();
      return;
    }
  }

  void Finish() override {
    if (!lp_.input) Raise(failure::kDeviceFault);
    lp_.watch.Remove(lp_.input.Get());
    lp_.input.Close();
    if (!endedBecause_.empty()) Raise(failure::kDeviceFault, endedBecause_);
    if (!reaped_ && !AwaitExit(DeadlineIn(kFinishLimit))) {
      Kill();
      Raise(failure::kDeviceFault, "lp did not finish within 15 seconds.");
    }
    CollectErrors();
    const bool succeeded = info_.si_code == CLD_EXITED && info_.si_status == 0;
    if (broken_ || !succeeded) Raise(failure::kDeviceFault, FailureDetail());
  }

  bool HandedOver() const override { return !lp_.input && !reaped_; }

 private:
  // Waits until lp has exited or the deadline has passed, taking its errors
  // meanwhile; a break key unwinds.
  bool AwaitExit(Deadline deadline) {
    const int exitWatch = lp_.exitWatch ? lp_.exitWatch.Get() : childSignalRead;
    if (const int error = lp_.watch.Add(exitWatch, EPOLLIN)) {
      Kill();
      Raise(FailureForErrno(error, Access::writing));
    }
    for (;;) {
      // Emptied before lp is looked at: a SIGCHLD after the look stays.
      if (!lp_.exitWatch) DrainChildSignals();
      Reap(WNOHANG);
      if (reaped_) return true;
      const WaitEnd end = WaitUntil(deadline, lp_.watch.Readable());
      CollectErrors();
      if (end == WaitEnd::deadline) return false;
    }
  }

  // Kills lp and all it started, and reaps it. While its input is open
  // nothing of it has seen the end of the input, so no job is submitted.
  void Kill() noexcept {
    if (reaped_) return;
    killpg(lp_.lp, SIGKILL);
    Reap(0);
  }

  // lp is our own child: until it is reaped here its pid is its own.
  void Reap(int options) noexcept {
    siginfo_t info{};
    int result;
    do {
      result = waitid(P_PID, static_cast<id_t>(lp_.lp), &info, WEXITED | options);
    } while (result < 0 && errno == EINTR);
    if (result == 0 && info.si_pid == 0) return;  // still running
    info_ = info;
    reaped_ = true;
  }

  // Takes what lp has written on its standard error so far, keeping the start
  // of its first line, so that lp never waits for room in the pipe.
  void CollectErrors() {
    if (!lp_.errors) return;
    std::array<char, 4096> bytes;
    ssize_t got;
    while ((got = ::read(lp_.errors.Get(), bytes.data(), bytes.size())) > 0) {
      const std::string_view text(bytes.data(), static_cast<std::size_t>(got));
      if (errorBytes_.find('\n') != std::string::npos) continue;
      errorBytes_ +=
          text.substr(0, kKeptErrorBytes - std::min(errorBytes_.size(), kKeptErrorBytes));
    }
    // Ended: an ended pipe is always ready, and would keep every wait awake.
    if (got == 0) {
      lp_.watch.Remove(lp_.errors.Get());
      lp_.errors.Close();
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

  LpEnds lp_;
  std::string errorBytes_;
  std::string endedBecause_;  // why the job was ended before its input did
  bool broken_ = false;       // a write failed: the job cannot be whole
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

// Ends a spawned lp that cannot be watched, and raises the errno's failure.
// The process, then what went wrong: every caller passes an errno second.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
[[noreturn]] void KillAndRaise(pid_t lp, int error) {
  killpg(lp, SIGKILL);
  while (waitpid(lp, nullptr, 0) < 0 && errno == EINTR) {
  }
  Raise(FailureForErrno(error, Access::writing));
}

}  // namespace

std::unique_ptr<PrintJob> StartSpoolerJob() {
  ReapLeftRunning();
  Pipe input;
  Pipe errors;
  pid_t lp = -1;
  const int error = SpawnLp(input.ends[0], errors.ends[1], lp);
  if (error != 0) Raise(FailureOfSpawn(error));
  Descriptor exitWatch(TheSystemCalls().pidfd_open(lp, 0));
  if (!exitWatch) {
    if (const int watchError = WatchChildSignals()) KillAndRaise(lp, watchError);
  }
  Descriptor set(epoll_create1(EPOLL_CLOEXEC));
  if (!set) KillAndRaise(lp, errno);
  WatchSet watch(std::move(set));
  // Writes that would wait for lp return instead, so that the wait can look
  // at the keyboard; lp's errors are read as they come.
  fcntl(input.ends[1], F_SETFL, O_NONBLOCK);
  fcntl(errors.ends[0], F_SETFL, O_NONBLOCK);
  int watchError = watch.Add(input.ends[1], EPOLLOUT);
  if (watchError == 0) watchError = watch.Add(errors.ends[0], EPOLLIN);
  if (watchError != 0) KillAndRaise(lp, watchError);
  return std::make_unique<SpoolerJob>(LpEnds{lp, std::move(exitWatch), Descriptor(input.Take(1)),
                                             Descriptor(errors.Take(0)), std::move(watch)});
}

}  // namespace platform
