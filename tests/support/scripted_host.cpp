// SPDX-License-Identifier: MIT
#include "support/scripted_host.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/files/system_name.h"
#include "platform/pc/failure.h"

namespace testing_support {

using platform::HostEvent;

// Plays the outside world for a program that runs on another thread. The test queues events and
// waits in Settle, while the program calls NextEvent, reads the clocks and prints; one mutex
// guards the queues, clocks and records, and one condition variable carries the wake-ups both
// ways. The handshake is idle_: WaitForKey raises it when no typed key is left, and queuing keys
// lowers it again. A print job gathers its bytes by itself and reaches the host's record only in
// Finish, which raises the printer's words instead when the job is to fail.
class ScriptedHost::Job : public platform::PrintJob {
 public:
  Job(ScriptedHost& host, bool fail, std::string words)
      : host_(host), fail_(fail), words_(std::move(words)) {}
  void Write(std::string_view bytes) override { text_ += bytes; }
  void Finish() override {
    if (fail_) platform::Raise(platform::failure::kDeviceFault, words_);
    std::lock_guard lock(host_.mutex_);
    host_.printJobs_.push_back(text_);
  }
  // Handed over and printed at once.
  bool HandedOver() const override { return false; }

 private:
  ScriptedHost& host_;
  bool fail_;
  std::string words_;
  std::string text_;
};

ScriptedHost::ScriptedHost(std::filesystem::path directory) : directory_(std::move(directory)) {}

void ScriptedHost::Type(const std::vector<HostEvent>& events) {
  std::lock_guard lock(mutex_);
  typed_.insert(typed_.end(), events.begin(), events.end());
  // Lowered here and not only when the key is taken: otherwise a Settle right after Type could see
  // the flag of the previous wait and return before the program has read anything.
  idle_ = false;
  changed_.notify_all();
}

void ScriptedHost::PressDuringOutput(const std::vector<HostEvent>& events) {
  std::lock_guard lock(mutex_);
  duringOutput_.insert(duringOutput_.end(), events.begin(), events.end());
  // A program already asleep in WaitForKey is not woken for good by these keys, since that wait
  // looks only at typed_. Settle then needs a Type to follow.
  idle_ = false;
  changed_.notify_all();
}

void ScriptedHost::PressWhileWaitingForDevice(const std::vector<HostEvent>& events) {
  std::lock_guard lock(mutex_);
  duringDeviceWait_.insert(duringDeviceWait_.end(), events.begin(), events.end());
}

bool ScriptedHost::Settle() {
  std::unique_lock lock(mutex_);
  // A program that has left raises idle_ no more, so left_ has to end the wait as well.
  return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return idle_ || left_; });
}

void ScriptedHost::ProgramLeft() {
  std::lock_guard lock(mutex_);
  left_ = true;
  changed_.notify_all();
}

void ScriptedHost::Stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
}

std::vector<Sound> ScriptedHost::TakeSounds() {
  std::lock_guard lock(mutex_);
  return std::exchange(sounds_, {});
}

std::vector<std::string> ScriptedHost::PrintJobs() const {
  std::lock_guard lock(mutex_);
  return printJobs_;
}

void ScriptedHost::Present(platform::TextScreen&, bool) {}

namespace {

HostEvent TakeFirst(std::deque<HostEvent>& queue) {
  HostEvent event = queue.front();
  queue.pop_front();
  return event;
}

// A real descriptor is only looked at: the test has made it ready or not.
bool IsReady(platform::Watched watched) {
  if (watched.fd < 0) return false;
  // With a timeout of 0 poll returns at once, so the mutex is not held for long. An error or
  // hang-up on the descriptor also counts as ready.
  pollfd descriptor{watched.fd, watched.events, 0};
  return poll(&descriptor, 1, 0) > 0;
}

}  // namespace

HostEvent ScriptedHost::NextEvent(platform::Deadline deadline, platform::Watched watched) {
  std::unique_lock lock(mutex_);
  // Comes before the look at the deadline, so timed and untimed device waits both get these keys,
  // ahead of the descriptor's own readiness.
  if (watched.fd >= 0 && !duringDeviceWait_.empty()) return TakeFirst(duringDeviceWait_);
  if (deadline == platform::kNoDeadline) {
    return watched.fd < 0 ? WaitForKey(lock) : WaitForDescriptor(lock, watched);
  }
  if (!duringOutput_.empty()) return TakeFirst(duringOutput_);
  if (IsReady(watched)) return {HostEvent::Kind::ready, {}, 0, {}};
  // Deadlines are on the scale of SteadyMilliseconds. With the clock at 5000 and 200 waited away,
  // a deadline of 6000 adds 800 without any sleep; one already past adds 0.
  const long long waited = std::max(0LL, deadline - (clockMilliseconds_ + waitedAway_));
  waitedAway_ += waited;
  // A held time of day moves on by the time waited, as a real one would.
  timeOfDayReadings_ += waited / 10 * readingsPerHundredth_;
  return {};
}

HostEvent ScriptedHost::WaitForKey(std::unique_lock<std::mutex>& lock) {
  // The lock is a local of NextEvent, so its address tells how deep the stack is; where stacks
  // grow downwards, the smallest address is the deepest wait.
  const auto here = reinterpret_cast<std::uintptr_t>(&lock);
  deepestWait_ = std::min(deepestWait_, here);
  if (typed_.empty() && !stopping_) {
    idle_ = true;
    changed_.notify_all();
    // Waiting releases the mutex, which lets Type, Stop and Settle in.
    changed_.wait(lock, [this] { return !typed_.empty() || stopping_; });
  }
  // Looked at before the queue, so Stop ends the program even with typed keys left over.
  if (stopping_) return {HostEvent::Kind::terminate, {}, 0, {}};
  idle_ = false;
  return TakeFirst(typed_);
}

// Nothing the test scripts can end this wait but a key pressed meanwhile,
// so it looks at the descriptor every little while.
HostEvent ScriptedHost::WaitForDescriptor(std::unique_lock<std::mutex>& lock,
                                          platform::Watched watched) {
  for (;;) {
    if (!duringOutput_.empty()) return TakeFirst(duringOutput_);
    if (stopping_) return {HostEvent::Kind::terminate, {}, 0, {}};
    if (IsReady(watched)) return {HostEvent::Kind::ready, {}, 0, {}};
    // The mutex is free during the pause. A notification cuts it short, but a descriptor that
    // becomes ready is noticed only on the next round.
    changed_.wait_for(lock, std::chrono::milliseconds(5));
  }
}

std::uintptr_t ScriptedHost::DeepestWait() const {
  std::lock_guard lock(mutex_);
  return deepestWait_;
}

void ScriptedHost::Beep() {
  std::lock_guard lock(mutex_);
  sounds_.push_back({0, 0});
}

void ScriptedHost::StartSound(int hertz, double ticks, int) {
  std::lock_guard lock(mutex_);
  sounds_.push_back({hertz, ticks});
}

void ScriptedHost::HoldEachHundredth(int readings) {
  std::lock_guard lock(mutex_);
  readingsPerHundredth_ = readings;
  // Carries the current time over into readings: noon is 4,320,000 hundredths, which at 3 readings
  // each gives a count of 12,960,000 and divides back to noon.
  timeOfDayReadings_ = clockMilliseconds_ / 10 * readings;
}

void ScriptedHost::StartClockAt(const platform::TimeOfDay& time) {
  std::lock_guard lock(mutex_);
  clockFollowsWaits_ = true;
  clockStep_ = 0;
  readingsPerHundredth_ = 0;
  const long long hundredths =
      ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  // Both clocks add waitedAway_ back when read, so taking it off here makes them start at exactly
  // `time`, whatever was waited before.
  clockMilliseconds_ = hundredths * 10 - waitedAway_;
}

long long ScriptedHost::NextHundredthOfTheDay() {
  // Comes first, so after StartClockAt a later HoldEachHundredth does not change how the time of
  // day is read.
  if (clockFollowsWaits_) return (clockMilliseconds_ + waitedAway_) / 10;
  if (readingsPerHundredth_ == 0) return clockMilliseconds_ / 10;
  // At 3 readings per hundredth the counts 12, 13 and 14 all give 4, and 15 gives 5.
  return timeOfDayReadings_++ / readingsPerHundredth_;
}

platform::TimeOfDay ScriptedHost::Now() {
  std::lock_guard lock(mutex_);
  // A day has 8,640,000 hundredths. A value of 4,320,123 splits into 12 hours, 0 minutes, 1 second
  // and 23 hundredths.
  const long long now = NextHundredthOfTheDay() % (24LL * 360000);
  // The step follows the reading here, while SteadyMilliseconds steps first and then reads.
  clockMilliseconds_ += clockStep_;
  return {static_cast<int>(now / 360000), static_cast<int>(now / 6000 % 60),
          static_cast<int>(now / 100 % 60), static_cast<int>(now % 100)};
}

// The same readings, never wrapping at midnight, and ahead by the waits.
long long ScriptedHost::SteadyMilliseconds() {
  std::lock_guard lock(mutex_);
  clockMilliseconds_ += clockStep_;
  return clockMilliseconds_ + waitedAway_;
}

// The home directory of "~/" is the test directory's "home".
std::string ScriptedHost::FileSystemName(const std::string& cp437Name) {
  const std::filesystem::path name(platform::SystemFileName(cp437Name, "home"));
  for (const auto& part : name) {
    // A test never reaches outside its own directory.
    if (part == "..") platform::Raise(platform::failure::kPathFileAccess);
  }
  // Joining an absolute path with / would drop directory_ altogether, so it is refused before the
  // join.
  if (name.is_absolute()) platform::Raise(platform::failure::kPathFileAccess);
  return (directory_ / name).string();
}

std::unique_ptr<platform::PrintJob> ScriptedHost::StartPrintJob() {
  if (systemSpooler_) return platform::StartSpoolerJob();
  return std::make_unique<Job>(*this, failPrinting_, printerWords_);
}

}  // namespace testing_support
