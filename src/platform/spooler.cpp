#include "platform/spooler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/pc.h"

extern char** environ;

namespace platform {
namespace {

// No `lp` on PATH, or only one that may not be run: there is no printer.
int FailureOfSpawn(int error) {
  if (error == ENOENT || error == EACCES) return failure::kDeviceUnavailable;
  return FailureForErrno(error, Access::writing);
}

// Starts `lp` reading `input`, with nothing of ours but that: its output and
// errors go to /dev/null, every other descriptor is closed, every signal has
// its default action and none is blocked. It runs in a session of its own, so
// that it has no terminal to write to or prompt on, and so that killing its
// process group stops whatever it started too. Returns 0 or the errno.
int SpawnLp(int input, pid_t& lp) {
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
  if (error == 0) error = posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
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

// How long a job waits for lp between looks at the keyboard.
constexpr int kPatience = 20;

class SpoolerJob final : public PrintJob {
 public:
  SpoolerJob(pid_t lp, int input) : lp_(lp), input_(input) {}
  ~SpoolerJob() override {
    if (Running()) Abandon();
  }
  SpoolerJob(const SpoolerJob&) = delete;
  SpoolerJob& operator=(const SpoolerJob&) = delete;

  void Write(std::string_view bytes) override {
    if (!Running()) Raise(failure::kDeviceFault);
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
        Delay(kPatience);
        continue;
      }
      // Whatever lp has read is half a listing: it must not print it.
      Abandon();
      Raise(failure::kDeviceFault);
    }
  }

  void Finish() override {
    if (!Running()) Raise(failure::kDeviceFault);
    ::close(std::exchange(input_, -1));
    if (!Reap(true)) Raise(failure::kDeviceFault);
  }

 private:
  bool Running() const { return lp_ > 0; }

  // Kills lp and all it started while its input is still open, so that
  // nothing of it ever sees the end of the input and submits the job.
  void Abandon() noexcept {
    killpg(lp_, SIGKILL);
    if (input_ >= 0) ::close(std::exchange(input_, -1));
    Reap(false);
  }

  // Waits for lp: true when it exited with status 0. An interruptible wait
  // looks at the keyboard every little while, since a typed Ctrl+C wakes no
  // system call; a job left unreaped by it is killed by the destructor.
  bool Reap(bool interruptible) {
    int status = 0;
    pid_t reaped;
    for (;;) {
      reaped = waitpid(lp_, &status, interruptible ? WNOHANG : 0);
      if (reaped == 0) {
        Delay(kPatience);
      } else if (reaped < 0 && errno == EINTR) {
        if (interruptible) StepBoundary();
      } else {
        break;
      }
    }
    lp_ = -1;
    return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  pid_t lp_;   // -1 once reaped
  int input_;  // the write end of lp's standard input
};

}  // namespace

std::unique_ptr<PrintJob> StartSpoolerJob() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) Raise(FailureForErrno(errno, Access::writing));
  pid_t lp = -1;
  const int error = SpawnLp(pipeEnds[0], lp);
  ::close(pipeEnds[0]);
  // Writes that would wait for lp return instead, so the wait can look at
  // the keyboard.
  if (error == 0) fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  if (error != 0) {
    ::close(pipeEnds[1]);
    Raise(FailureOfSpawn(error));
  }
  return std::make_unique<SpoolerJob>(lp, pipeEnds[1]);
}

}  // namespace platform
