// SPDX-License-Identifier: MIT
#include "platform/printer/spooler.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/system_calls.h"
#include "platform/pc/failure.h"
#include "platform/pc/pc.h"
#include "platform/pc/unwinding.h"
#include "support/failure_of.h"
#include "support/file_bytes.h"
#include "support/sanitizer.h"
#include "support/scripted_host.h"

extern char** environ;

namespace platform {
namespace {

using testing_support::FailureOf;
using testing_support::RaisedBy;

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;

enum class Lp { prints, refuses, leavesUnread };

// A stand-in `lp`. It records the signal state it was started with (with
// builtins only: the shell's own children would not show it), its arguments
// and its pid. Where the test has made the FIFO "hold" it then waits in it,
// reading nothing, until the test opens the FIFO and closes it again. It reads
// its input in a child of its own, which leaves a marker only once it has
// seen the end of it.
std::string StandInScript(const fs::path& dir, Lp behaviour) {
  std::string script = "#!/bin/sh\nd='" + dir.string() + "'\n" + R"(
while read -r key value; do
  case $key in SigBlk:|SigIgn:) echo "$key $value" ;; esac
done </proc/$$/status >"$d/signals"
echo "$#" "$@" >"$d/args"
echo $$ >"$d/pid"
if [ -p "$d/hold" ]; then cat "$d/hold"; fi
)";
  if (behaviour == Lp::leavesUnread) return script + "exit 0\n";
  // A background job's standard input would be /dev/null: it reads a copy.
  return script + R"(exec 3<&0
{ cat <&3 >"$d/input" && echo done >"$d/marker"; } &
echo $! >"$d/reader"
wait $!
exit )" + (behaviour == Lp::refuses ? "1" : "0") +
         "\n";
}

// Waits a bounded time for a condition that another process or thread brings about.
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The state letter of a /proc/.../stat: R running, S sleeping, Z zombie, ...
char ProcessState(const fs::path& stat) {
  const std::string text = ReadFileBytes(stat);
  const std::size_t end = text.rfind(')');
  return end == std::string::npos ? '\0' : text.at(end + 2);
}

// Gone, or dead and waiting for its parent to reap it.
bool HasEnded(pid_t pid) {
  const char state = ProcessState("/proc/" + std::to_string(pid) + "/stat");
  return state == '\0' || state == 'Z';
}

// A mask such as "SigBlk:\t0000000000000200" in /proc/<pid>/status text.
unsigned long long SignalMask(const std::string& status, const std::string& field) {
  const std::size_t at = status.find(field + ":");
  if (at == std::string::npos) return ~0ull;
  unsigned long long mask = ~0ull;
  std::istringstream(status.substr(at + field.size() + 1)) >> std::hex >> mask;
  return mask;
}

std::atomic<int> interruptions{0};

class SpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tirvo-spooler-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    UsePath(dir_.string() + ":" + savedPath_.value_or("/usr/bin:/bin"));
    sigaction(SIGPIPE, nullptr, &savedPipeAction_);
    sigaction(SIGUSR2, nullptr, &savedUsr2Action_);
    pthread_sigmask(SIG_SETMASK, nullptr, &savedMask_);
  }

  void TearDown() override {
    if (savedPath_) {
      setenv("PATH", savedPath_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
    sigaction(SIGPIPE, &savedPipeAction_, nullptr);
    sigaction(SIGUSR2, &savedUsr2Action_, nullptr);
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
    fs::remove_all(dir_);
  }

  static void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;  // and no SA_RESTART
    sigaction(signal, &action, nullptr);
  }

  void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

  fs::path InstallLp(Lp behaviour, fs::perms permissions = fs::perms::owner_all) {
    const fs::path lp = dir_ / "lp";
    std::ofstream(lp) << StandInScript(dir_, behaviour);
    fs::permissions(lp, permissions);
    return lp;
  }

  // A stand-in `lp` running `body`, with the test's directory in $d.
  void WriteLp(const std::string& body) {
    std::ofstream(dir_ / "lp") << "#!/bin/sh\nd='" << dir_.string() << "'\n" << body << "\n";
    fs::permissions(dir_ / "lp", fs::perms::owner_all);
  }

  // Makes the next stand-in wait in the FIFO "hold" before it reads.
  void MakeHold() { ASSERT_EQ(mkfifo((dir_ / "hold").c_str(), 0600), 0); }

  // Once the stand-in waits in the hold, opens it: -1 when it never got there.
  int OpenHold() const {
    int hold = -1;
    Eventually([&] {
      hold = open((dir_ / "hold").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      return hold >= 0;
    });
    return hold;
  }

  std::string Recorded(const std::string& name) const { return ReadFileBytes(dir_ / name); }
  pid_t RecordedPid(const std::string& name) const { return std::stoi(Recorded(name)); }
  // The shell makes the file before it writes the line: the line's end says it is there.
  bool PidRecorded() const {
    const std::string pid = fs::exists(dir_ / "pid") ? Recorded("pid") : "";
    return !pid.empty() && pid.back() == '\n';
  }

  fs::path dir_;
  std::optional<std::string> savedPath_;
  struct sigaction savedPipeAction_ {};
  struct sigaction savedUsr2Action_ {};
  sigset_t savedMask_{};
};

TEST_F(SpoolerTest, DeliversTheJobsBytesExactlyThroughInterruptedWrites) {
  InstallLp(Lp::prints);
  MakeHold();
  std::string listing = " Pick 6 of 49\r\n";
  for (int game = 1; game <= 30000; ++game) {
    listing += "  " + std::to_string(game) + "   7  33  41   2  49\r\n";
  }
  auto job = StartSpoolerJob();
  job->Write(std::string_view(listing).substr(0, 15));

  // The stand-in reads nothing yet, so the long write fills the pipe and
  // blocks. A signal then cuts it short after what the pipe took, and a second
  // one interrupts the next write before it takes anything.
  SetHandler(SIGUSR2, [](int) { ++interruptions; });
  interruptions = 0;
  const pthread_t writer = pthread_self();
  const fs::path writerStat = "/proc/self/task/" + std::to_string(gettid()) + "/stat";
  std::thread interrupter([&] {
    for (int round = 1; round <= 2; ++round) {
      Eventually([&] { return ProcessState(writerStat) == 'S'; });
      pthread_kill(writer, SIGUSR2);
      Eventually([&] { return interruptions == round; });
    }
    close(OpenHold());
  });
  const int writeFailure = FailureOf([&] { job->Write(std::string_view(listing).substr(15)); });
  interrupter.join();
  ASSERT_EQ(writeFailure, 0);
  job->Finish();

  EXPECT_EQ(interruptions, 2);
  EXPECT_TRUE(Recorded("input") == listing) << "the job's bytes differ";
  EXPECT_EQ(Recorded("marker"), "done\n");
  EXPECT_EQ(Recorded("args"), "0\n");
}

TEST_F(SpoolerTest, LpGetsOnlyItsInputDevNullAndDefaultSignalsInASessionOfItsOwn) {
  const fs::path lp = InstallLp(Lp::prints);
  MakeHold();
  // A descriptor opened without O_CLOEXEC, an ignored SIGPIPE and a blocked
  // signal: none of them may reach lp.
  const int stray = open((dir_ / "stray").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(stray, 0);
  SetHandler(SIGPIPE, SIG_IGN);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
  auto job = StartSpoolerJob();
  close(stray);

  const int hold = OpenHold();
  ASSERT_GE(hold, 0);
  const pid_t pid = RecordedPid("pid");
  const fs::path proc = "/proc/" + std::to_string(pid);
  std::map<int, std::string> fds;
  for (const auto& entry : fs::directory_iterator(proc / "fd")) {
    fds[std::stoi(entry.path().filename().string())] = fs::read_symlink(entry.path()).string();
  }
  const std::string stat = ReadFileBytes(proc / "stat");
  close(hold);
  job->Finish();

  ASSERT_GE(fds.size(), 3u);
  EXPECT_EQ(fds[0].rfind("pipe:", 0), 0u) << fds[0];
  EXPECT_EQ(fds[1], "/dev/null");
  // Its errors come back to us through a pipe of their own.
  EXPECT_EQ(fds[2].rfind("pipe:", 0), 0u) << fds[2];
  EXPECT_NE(fds[2], fds[0]);
  for (const auto& [fd, target] : fds) {
    // Beyond the standard three, only the shell's own handle on its script.
    if (fd > 2) {
      EXPECT_EQ(fs::path(target), lp) << "descriptor " << fd;
    }
  }
  const std::string signals = Recorded("signals");
  EXPECT_EQ(SignalMask(signals, "SigBlk"), 0u) << signals;
  // Signals 1 to 31; glibc's own two above them are its business.
  EXPECT_EQ(SignalMask(signals, "SigIgn") & 0x7fffffffu, 0u) << signals;
  // After "pid (name)": state, parent, process group, session.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string state;
  pid_t parent = 0, group = 0, session = 0;
  fields >> state >> parent >> group >> session;
  EXPECT_EQ(parent, getpid());
  EXPECT_EQ(group, pid);
  EXPECT_EQ(session, pid);
}

TEST_F(SpoolerTest, NoRunnableLpOnPathIsDeviceUnavailable) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "lp without execute permission" : "no lp");
    if (present) InstallLp(Lp::prints, fs::perms::owner_read | fs::perms::owner_write);
    UsePath(dir_.string());
    EXPECT_EQ(FailureOf([] { StartSpoolerJob(); }), failure::kDeviceUnavailable.Number());
  }
}

// With no room left in its address space the spooler cannot even be
// started: that is a want of memory, not a fault of the disk.
TEST_F(SpoolerTest, NoMemoryToStartLpIsSaidSo) {
  if (testing_support::kSanitizerReservesAddressSpace)
    GTEST_SKIP() << "the sanitizer needs the room";
  InstallLp(Lp::prints);
  const pid_t child = fork();
  if (child == 0) {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const auto size = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE));
    const rlimit limit{size + 16 * 1024, size + 16 * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(99);
    _exit(FailureOf([] { StartSpoolerJob(); }));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), failure::kOutOfMemory.Number());
}

struct RefusalCase {
  const char* name;
  std::string script;  // what the stand-in does instead of reading its input
  std::string detail;  // what the failure carries
};

class SpoolerRefusal : public SpoolerTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SpoolerRefusal, IsADeviceFaultAtFinishWithLpsOwnFirstLine) {
  std::ofstream(dir_ / "lp") << "#!/bin/sh\n" << GetParam().script << "\n";
  fs::permissions(dir_ / "lp", fs::perms::owner_all);
  auto job = StartSpoolerJob();
  job->Write("x\r\n");
  const std::optional<Failure> failure = RaisedBy([&] { job->Finish(); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, failure::kDeviceFault);
  EXPECT_EQ(failure->detail, GetParam().detail);
}

const RefusalCase kRefusals[] = {
    {"NoDefaultDestination", "echo 'lp: Error - No default destination.' >&2; exit 1",
     "lp: Error - No default destination."},
    // UTF-8 becomes the code page's characters; control bytes and what the
    // code page lacks are dropped; only the first line counts.
    {"Utf8AndControlBytes",
     R"(printf 'lp: \303\251chec\007 \342\200\224 total\r\nmore\n' >&2; exit 2)",
     "lp: \x82"
     "chec  total"},
    {"ALongLineIsCut", "printf '%0300d\\n' 0 >&2; exit 1", std::string(256, '0')},
    {"SilentExitStatus", "exit 3", "lp ended with exit status 3."},
};

INSTANTIATE_TEST_SUITE_P(Lp, SpoolerRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& c) {
                           return std::string(c.param.name);
                         });

// An lp that writes more than its error pipe holds before it reads: it waits
// for room there while the program waits for it, unless every wait drains
// the pipe. A small listing meets that at the wait for lp's end, a large one
// already at the wait for room in lp's input.
TEST_F(SpoolerTest, ErrorsWrittenBeforeTheInputIsReadAreDrainedAtEveryWait) {
  struct Case {
    const char* what;
    std::size_t listingBytes;
    int status;  // lp's exit status
  };
  for (const Case& c :
       {Case{"a small listing, refused", 100, 1}, Case{"a large listing, printed", 500'000, 0}}) {
    SCOPED_TRACE(c.what);
    WriteLp(R"(printf 'lp: warning - the printer is slow\n' >&2
head -c 102400 /dev/zero | tr '\0' e >&2
cat >"$d/input"
exit )" + std::to_string(c.status));
    const std::string listing(c.listingBytes, 'x');
    auto job = StartSpoolerJob();
    job->Write(listing);
    const std::optional<Failure> failure = RaisedBy([&] { job->Finish(); });
    if (c.status == 0) {
      EXPECT_FALSE(failure.has_value()) << failure->detail;
      EXPECT_TRUE(Recorded("input") == listing) << "the job's bytes differ";
    } else {
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->code, failure::kDeviceFault);
      EXPECT_EQ(failure->detail, "lp: warning - the printer is slow");
    }
  }
}

TEST_F(SpoolerTest, LpLeavingUnreadFailsOnlyAtFinishAndNoSigpipeEndsUs) {
  InstallLp(Lp::leavesUnread);
  SetHandler(SIGPIPE, SIG_DFL);
  sigset_t maskBefore;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

  auto job = StartSpoolerJob();
  // More than the pipe holds: the writes must meet the closed end, and the
  // listing goes on regardless.
  EXPECT_EQ(FailureOf([&] { job->Write(std::string(1 << 20, 'x')); }), 0);
  EXPECT_EQ(FailureOf([&] { job->Write("more\r\n"); }), 0);

  sigset_t maskAfter;
  pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
  EXPECT_EQ(sigismember(&maskAfter, SIGPIPE), sigismember(&maskBefore, SIGPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  const std::optional<Failure> failure = RaisedBy([&] { job->Finish(); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, failure::kDeviceFault);
  EXPECT_EQ(failure->detail, "lp stopped reading the listing.");
  EXPECT_EQ(waitpid(RecordedPid("pid"), nullptr, WNOHANG), -1) << "lp is left unreaped";
}

// The limit and the break key of the wait for lp, on a scripted clock.
class SpoolerOnAPc : public SpoolerTest {
 protected:
  testing_support::ScriptedHost host_{fs::temp_directory_path()};
  Pc pc_{host_};
  PcInUse inUse_{pc_};
};

TEST_F(SpoolerOnAPc, ALpThatNeverFinishesIsEndedWithItsGroupAtTheLimit) {
  std::ofstream(dir_ / "lp") << "#!/bin/sh\nd='" << dir_.string() << "'\n"
                             << R"(echo $$ >"$d/pid"
cat >/dev/null
sleep 600 &
wait
)";
  fs::permissions(dir_ / "lp", fs::perms::owner_all);
  auto job = StartSpoolerJob();
  job->Write("x\r\n");
  ASSERT_TRUE(Eventually([&] { return PidRecorded(); }));
  const long long before = host_.SteadyMilliseconds();
  const std::optional<Failure> failure = RaisedBy([&] { job->Finish(); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, failure::kDeviceFault);
  EXPECT_EQ(failure->detail, "lp did not finish within 15 seconds.");
  EXPECT_GE(host_.SteadyMilliseconds() - before, 15'000);
  // Killed at once; the members lp started are reaped by others, soon.
  const pid_t group = RecordedPid("pid");
  EXPECT_TRUE(Eventually([&] { return kill(-group, 0) == -1; })) << "lp's group is still there";
  EXPECT_EQ(waitpid(RecordedPid("pid"), nullptr, WNOHANG), -1) << "lp is left unreaped";
}

TEST_F(SpoolerOnAPc, ALpThatTakesNoPartOfTheListingIsEndedAtTheLimit) {
  WriteLp(R"(echo $$ >"$d/pid"
exec sleep 600)");
  auto job = StartSpoolerJob();
  ASSERT_TRUE(Eventually([&] { return PidRecorded(); }));
  const long long before = host_.SteadyMilliseconds();
  // Far more than the pipe holds: the listing goes on without lp.
  EXPECT_EQ(FailureOf([&] { job->Write(std::string(500'000, 'x')); }), 0);
  EXPECT_GE(host_.SteadyMilliseconds() - before, 15'000);
  EXPECT_EQ(FailureOf([&] { job->Write("more\r\n"); }), 0);
  const pid_t group = RecordedPid("pid");
  EXPECT_EQ(waitpid(group, nullptr, WNOHANG), -1) << "lp is left running or unreaped";
  const std::optional<Failure> failure = RaisedBy([&] { job->Finish(); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, failure::kDeviceFault);
  EXPECT_EQ(failure->detail, "lp took no part of the listing for 15 seconds.");
}

TEST_F(SpoolerOnAPc, CtrlCWhileWaitingForLpLeavesItToFinishTheJob) {
  // lp takes its time before it reads the job.
  std::ofstream(dir_ / "lp") << "#!/bin/sh\nd='" << dir_.string() << "'\n"
                             << R"(echo $$ >"$d/pid"
sleep 0.3
cat >"$d/input" && echo done >"$d/marker"
)";
  fs::permissions(dir_ / "lp", fs::perms::owner_all);
  const std::string listing = " Pick 6 of 49\r\n   7  33  41   2  49  12\r\n";
  {
    auto job = StartSpoolerJob();
    job->Write(listing);
    host_.PressDuringOutput({{HostEvent::Kind::breakKey, {}, 0, {}}});
    EXPECT_THROW(job->Finish(), BreakSignal);
    EXPECT_TRUE(job->HandedOver());
  }
  ASSERT_TRUE(Eventually([&] { return Recorded("marker") == "done\n"; }));
  EXPECT_EQ(Recorded("input"), listing);
  // The next job reaps it: no zombie stays.
  const pid_t first = RecordedPid("pid");
  ASSERT_TRUE(Eventually([&] { return HasEnded(first); }));
  StartSpoolerJob();
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), -1) << "the first lp is left unreaped";
}

// Where pidfd_open is missing (ENOSYS: kernels before 5.3, valgrind) or
// refused (EPERM: a seccomp filter), lp's end comes as a SIGCHLD.
class SpoolerWithoutPidfd : public SpoolerTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    sigaction(SIGCHLD, nullptr, &savedChildAction_);
    refusal = GetParam();
    asked = 0;
    calls_.Calls().pidfd_open = [](pid_t, unsigned int) {
      ++asked;
      errno = refusal;
      return -1;
    };
  }
  void TearDown() override {
    sigaction(SIGCHLD, &savedChildAction_, nullptr);
    SpoolerTest::TearDown();
  }

  static inline int refusal = 0;
  static inline std::atomic<int> asked{0};
  ScopedSystemCalls calls_;
  struct sigaction savedChildAction_ {};
};

// On the real clock: lp's end must wake the wait, or the limit would end it.
// What lp leaves behind keeps its error output open, so that only the
// SIGCHLD tells its end.
TEST_P(SpoolerWithoutPidfd, PrintsAndRefusesAsWithAPidfd) {
  WriteLp(R"(echo $$ >"$d/pid"
sleep 600 </dev/null >/dev/null &
cat >"$d/input"
exit 0)");
  const std::string listing = " Pick 6 of 49\r\n   7  33  41   2  49  12\r\n";
  auto job = StartSpoolerJob();
  job->Write(listing);
  EXPECT_EQ(FailureOf([&] { job->Finish(); }), 0);
  killpg(RecordedPid("pid"), SIGKILL);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Recorded("input"), listing);
  EXPECT_EQ(waitpid(RecordedPid("pid"), nullptr, WNOHANG), -1) << "lp is left unreaped";

  WriteLp("echo 'lp: Error - No default destination.' >&2; exit 1");
  auto refused = StartSpoolerJob();
  refused->Write(listing);
  const std::optional<Failure> failure = RaisedBy([&] { refused->Finish(); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, failure::kDeviceFault);
  EXPECT_EQ(failure->detail, "lp: Error - No default destination.");
}

TEST_P(SpoolerWithoutPidfd, CtrlCLeavesLpToFinishAndTheNextJobReapsIt) {
  testing_support::ScriptedHost host{fs::temp_directory_path()};
  Pc pc{host};
  PcInUse inUse{pc};
  // lp finishes only once the break has been taken, however fast it reads.
  WriteLp(R"(echo $$ >"$d/pid"
cat >"$d/input"
while [ ! -e "$d/go" ]; do sleep 0.01; done
exit 0)");
  {
    auto job = StartSpoolerJob();
    job->Write("x\r\n");
    host.PressWhileWaitingForDevice({{HostEvent::Kind::breakKey, {}, 0, {}}});
    EXPECT_THROW(job->Finish(), BreakSignal);
    EXPECT_TRUE(job->HandedOver());
  }
  std::ofstream(dir_ / "go").flush();
  ASSERT_TRUE(Eventually([&] { return Recorded("input") == "x\r\n"; }));
  const pid_t first = RecordedPid("pid");
  ASSERT_TRUE(Eventually([&] { return HasEnded(first); }));
  StartSpoolerJob();
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), -1) << "the first lp is left unreaped";
}

INSTANTIATE_TEST_SUITE_P(Refused, SpoolerWithoutPidfd, testing::Values(ENOSYS, EPERM),
                         [](const testing::TestParamInfo<int>& c) {
                           return std::string(c.param == ENOSYS ? "ENOSYS" : "EPERM");
                         });

// Once more with the kernel's own answer, where a tracer may inject it: the
// spooler's tests run again in a child of strace that answers every
// pidfd_open with ENOSYS.
TEST_F(SpoolerTest, PrintsWhereTheKernelAnswersPidfdOpenWithEnosys) {
  const auto run = [&](std::vector<std::string> arguments, const fs::path& output) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = -1;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const fs::path probe = dir_ / "probe.log";
  const int probed = run({"strace", "-o", (dir_ / "probe.trace").string(), "true"}, probe);
  if (probed < 0) GTEST_SKIP() << "strace is not installed (Debian package strace)";
  if (probed != 0) {
    GTEST_SKIP() << "ptrace is refused here, so strace cannot inject ENOSYS: "
                 << ReadFileBytes(probe);
  }
  const fs::path trace = dir_ / "pidfd.trace";
  const fs::path output = dir_ / "tests.log";
  // LeakSanitizer cannot work under a tracer; the tests themselves can.
  // strace names the errno in the words of the C locale.
  const int status =
      run({"env", "LC_ALL=C", "strace", "-f", "-qq", "-e", "signal=none", "-e", "trace=pidfd_open",
           "-e", "inject=pidfd_open:error=ENOSYS", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o",
           trace.string(), fs::read_symlink("/proc/self/exe").string(),
           "--gtest_filter=SpoolerTest.ErrorsWritten*:Lp/SpoolerRefusal.*:SpoolerOnAPc.*"},
          output);
  EXPECT_EQ(status, 0) << ReadFileBytes(output);
  // Every job asked, and every answer was the injected one.
  std::istringstream traced(ReadFileBytes(trace));
  int asked = 0;
  for (std::string line; std::getline(traced, line);) {
    if (line.find("pidfd_open(") == std::string::npos) continue;
    ++asked;
    EXPECT_NE(line.find("= -1 ENOSYS (Function not implemented) (INJECTED)"), std::string::npos)
        << line;
  }
  EXPECT_GE(asked, 5);
}

TEST_F(SpoolerTest, AnAbandonedJobIsKilledWithAllItStartedBeforeItsInputEnds) {
  InstallLp(Lp::prints);
  {
    auto job = StartSpoolerJob();
    job->Write(" Pick 6 of 49\r\n");
    ASSERT_TRUE(Eventually([&] { return !Recorded("reader").empty(); }));
  }
  EXPECT_EQ(waitpid(RecordedPid("pid"), nullptr, WNOHANG), -1) << "lp is left unreaped";
  // The reader is lp's child, not ours: wait until it has ended either way.
  const pid_t reader = RecordedPid("reader");
  EXPECT_TRUE(Eventually([&] { return HasEnded(reader); }));
  EXPECT_FALSE(fs::exists(dir_ / "marker")) << "lp saw the end of its input";
}

}  // namespace
}  // namespace platform
