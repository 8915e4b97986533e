// SPDX-License-Identifier: MIT
#include "bench_host.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/files/system_name.h"
#include "platform/pc/failure.h"
#include "platform/printer/spooler.h"

namespace bench {

namespace {
// Stands in for keyboard, screen, clock and files while a program runs inside the benchmark
// process. Untimed waits take scripted keys from the front of a queue, while timed waits leave the
// queue alone. The stepped clock is one counter of hundredths, shared by the time of day and the
// steady time, so reading either moves both.
constexpr long long kNoon = 12 * 360000LL;
constexpr long long kDay = 24 * 360000LL;
}  // namespace

BenchHost::BenchHost(std::filesystem::path directory, ClockKind clock)
    : directory_(std::move(directory)), clock_(clock), hundredths_(kNoon) {}

void BenchHost::Script(std::string_view keys) {
  keys_.assign(keys.begin(), keys.end());
}

void BenchHost::ResetClock() {
  hundredths_ = kNoon;
}

void BenchHost::OnWait(std::function<void(const platform::TextScreen&)> observer) {
  observer_ = std::move(observer);
}

void BenchHost::Present(platform::TextScreen& screen, bool waiting) {
  if (waiting && observer_) observer_(screen);
}

// Timed waits take no time, unless sleeps are made real.
platform::HostEvent BenchHost::NextEvent(platform::Deadline deadline, platform::Watched) {
  // A wait with a deadline gives back an empty event and uses up no key, so polling cannot eat the
  // script.
  if (deadline != platform::kNoDeadline) {
    if (realSleeps_) {
      const long long left = deadline - SteadyMilliseconds();
      if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    return {};
  }
  if (keys_.empty()) return {platform::HostEvent::Kind::terminate, {}, 0, {}};
  const char key = keys_.front();
  keys_.pop_front();
  return {platform::HostEvent::Kind::key, std::string(1, key), 0, {}};
}

platform::TimeOfDay BenchHost::Now() {
  if (clock_ == ClockKind::real) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
  }
  // The counter itself runs on past midnight; only this copy wraps, which keeps steady time
  // rising. 4,326,150 gives 12:01:01.50.
  const long long now = hundredths_ % kDay;
  // Moved after the reading, so the first one after a reset is exactly noon.
  ++hundredths_;
  return {static_cast<int>(now / 360000), static_cast<int>(now / 6000 % 60),
          static_cast<int>(now / 100 % 60), static_cast<int>(now % 100)};
}

long long BenchHost::SteadyMilliseconds() {
  if (clock_ == ClockKind::real) return Host::SteadyMilliseconds();
  // Hundredths to milliseconds: the first reading after a reset is 43,200,010.
  return ++hundredths_ * 10;
}

// The home directory of "~/" is the benchmark directory's "home".
std::string BenchHost::FileSystemName(const std::string& cp437Name) {
  return (directory_ / platform::SystemFileName(cp437Name, "home")).string();
}

// The benchmarks list on the screen only.
std::unique_ptr<platform::PrintJob> BenchHost::StartPrintJob() {
  platform::Raise(platform::failure::kDeviceUnavailable);
}

}  // namespace bench
