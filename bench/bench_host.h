// SPDX-License-Identifier: MIT
#pragma once
// The outside world of an in-process benchmark: keys from a script, a clock
// that either moves by a set step at every reading or is the real time of
// day, sounds that take no time, sleeps that take none unless asked to,
// files inside one directory.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/pc/host.h"

namespace bench {

enum class ClockKind { stepped, real };

class BenchHost final : public platform::Host {
 public:
  BenchHost(std::filesystem::path directory, ClockKind clock);

  // The keys of the program's next waits, replacing what was left. With no
  // key left, a wait ends the program as a terminating signal would.
  void Script(std::string_view keys);
  // Sets the stepped clock to noon; each reading moves it by one hundredth.
  void ResetClock();
  // Called with the screen whenever the program is about to wait.
  void OnWait(std::function<void(const platform::TextScreen&)> observer);
  // Makes sleeps really sleep, for measures of processor time on the real
  // clock: a program that waits for the clock must not spin here.
  void SleepForReal() { realSleeps_ = true; }

  void Present(platform::TextScreen& screen, bool waiting) override;
  platform::HostEvent NextEvent(platform::Deadline deadline, platform::Watched watched) override;
  void Beep() override {}
  void StartSound(int, double, int) override {}
  platform::TimeOfDay Now() override;
  long long SteadyMilliseconds() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<platform::PrintJob> StartPrintJob() override;

 private:
  std::filesystem::path directory_;
  ClockKind clock_;
  long long hundredths_ = 0;
  bool realSleeps_ = false;
  std::deque<char> keys_;
  std::function<void(const platform::TextScreen&)> observer_;
};

}  // namespace bench
