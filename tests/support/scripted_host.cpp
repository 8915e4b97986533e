#include "support/scripted_host.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/failure.h"

namespace testing_support {

using platform::HostEvent;

class ScriptedHost::Job : public platform::PrintJob {
 public:
  Job(ScriptedHost& host, bool fail) : host_(host), fail_(fail) {}
  void Write(std::string_view bytes) override { text_ += bytes; }
  void Finish() override {
    if (fail_) platform::Raise(platform::failure::kDeviceFault);
    std::lock_guard lock(host_.mutex_);
    host_.printJobs_.push_back(text_);
  }

 private:
  ScriptedHost& host_;
  bool fail_;
  std::string text_;
};

ScriptedHost::ScriptedHost(std::filesystem::path directory) : directory_(std::move(directory)) {}

void ScriptedHost::Type(const std::vector<HostEvent>& events) {
  std::lock_guard lock(mutex_);
  typed_.insert(typed_.end(), events.begin(), events.end());
  idle_ = false;
  changed_.notify_all();
}

void ScriptedHost::PressDuringOutput(const std::vector<HostEvent>& events) {
  std::lock_guard lock(mutex_);
  duringOutput_.insert(duringOutput_.end(), events.begin(), events.end());
  idle_ = false;
  changed_.notify_all();
}

bool ScriptedHost::Settle() {
  std::unique_lock lock(mutex_);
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

void ScriptedHost::Present(const platform::TextScreen&, bool) {}

HostEvent ScriptedHost::NextEvent(bool wait) {
  std::unique_lock lock(mutex_);
  auto take = [](std::deque<HostEvent>& queue) {
    HostEvent event = queue.front();
    queue.pop_front();
    return event;
  };
  if (!wait) return duringOutput_.empty() ? HostEvent{} : take(duringOutput_);
  const auto here = reinterpret_cast<std::uintptr_t>(&lock);
  deepestWait_ = std::min(deepestWait_, here);
  if (typed_.empty() && !stopping_) {
    idle_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !typed_.empty() || stopping_; });
  }
  if (stopping_) return {HostEvent::Kind::terminate, {}, 0};
  idle_ = false;
  return take(typed_);
}

std::uintptr_t ScriptedHost::DeepestWait() const {
  std::lock_guard lock(mutex_);
  return deepestWait_;
}

void ScriptedHost::Beep() {
  std::lock_guard lock(mutex_);
  sounds_.push_back({0, 0});
}

void ScriptedHost::Tone(int hertz, double ticks) {
  std::lock_guard lock(mutex_);
  sounds_.push_back({hertz, ticks});
}

void ScriptedHost::HoldEachHundredth(int readings) {
  std::lock_guard lock(mutex_);
  readingsPerHundredth_ = readings;
  timeOfDayReadings_ = clockHundredths_ * readings;
}

void ScriptedHost::Sleep(int milliseconds) {
  std::lock_guard lock(mutex_);
  if (readingsPerHundredth_ == 0) return;
  const long long hundredths = milliseconds / 10;
  clockHundredths_ += hundredths;
  timeOfDayReadings_ += hundredths * readingsPerHundredth_;
}

platform::TimeOfDay ScriptedHost::Now() {
  std::lock_guard lock(mutex_);
  const long long hundredths =
      readingsPerHundredth_ == 0 ? clockHundredths_ : timeOfDayReadings_++ / readingsPerHundredth_;
  const long long now = hundredths % (24LL * 360000);
  clockHundredths_ += clockStep_;
  return {static_cast<int>(now / 360000), static_cast<int>(now / 6000 % 60),
          static_cast<int>(now / 100 % 60), static_cast<int>(now % 100)};
}

// The same clock, never wrapping at midnight.
long long ScriptedHost::SteadyHundredths() {
  std::lock_guard lock(mutex_);
  return clockHundredths_ += clockStep_;
}

std::string ScriptedHost::FileSystemName(const std::string& cp437Name) {
  const std::filesystem::path name(cp437Name);
  for (const auto& part : name) {
    // A test never reaches outside its own directory.
    if (part == "..") platform::Raise(platform::failure::kPathFileAccess);
  }
  if (name.is_absolute()) platform::Raise(platform::failure::kPathFileAccess);
  return (directory_ / name).string();
}

std::unique_ptr<platform::PrintJob> ScriptedHost::StartPrintJob() {
  if (systemSpooler_) return platform::StartSpoolerJob();
  return std::make_unique<Job>(*this, failPrinting_);
}

}  // namespace testing_support
