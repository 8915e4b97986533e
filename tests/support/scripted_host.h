// SPDX-License-Identifier: MIT
#pragma once
// The outside world of a dialogue test: keys from the test, a clock that
// moves by a set step at every reading, timed waits that take no time (with
// nothing to deliver, the steady clock moves on to their deadline; the time
// of day, which seeds the generator, stays where the readings put it), sounds
// and print jobs recorded, files kept inside the test's own directory.
// A test can instead hold the time of day at each hundredth for several
// readings, as a fast program sees a real clock, or start both clocks at a
// time of day from which only the timed waits move them.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pc/host.h"
#include "platform/printer/spooler.h"

namespace testing_support {

struct Sound {
  int hertz;  // 0 for a beep
  double ticks;
  bool operator==(const Sound&) const = default;
};

class ScriptedHost : public platform::Host {
 public:
  explicit ScriptedHost(std::filesystem::path directory);

  // Keys for the program's next waits.
  void Type(const std::vector<platform::HostEvent>& events);
  // Keys pressed while the program works: only polls and timed waits see them.
  void PressDuringOutput(const std::vector<platform::HostEvent>& events);
  // Keys pressed while the program waits for a device (a wait that watches
  // a descriptor, such as the wait for the spooler): only such a wait sees them.
  void PressWhileWaitingForDevice(const std::vector<platform::HostEvent>& events);
  // Blocks until the program waits for a key with none left, or has left;
  // false when that did not happen within the time bound.
  bool Settle();
  void ProgramLeft();
  // Ends the program at its next key wait.
  void Stop();

  std::vector<Sound> TakeSounds();
  std::vector<std::string> PrintJobs() const;
  // Every later job fails when it is finished, with the spooler's `words`.
  void FailPrinting(bool fail, std::string words = {}) {
    failPrinting_ = fail;
    printerWords_ = std::move(words);
  }
  // Print jobs go to the system's spooler, `lp` on PATH, instead of the record.
  void UseSystemSpooler() { systemSpooler_ = true; }
  // From now on the time of day gives each hundredth for `readings` readings
  // in a row and moves on by the time a timed wait lets pass; the steady
  // clock still moves at every reading of either clock.
  void HoldEachHundredth(int readings);
  // From now on the time of day is `time` and both clocks move only by the
  // time the timed waits let pass, as on a PC that computes in no time.
  void StartClockAt(const platform::TimeOfDay& time);
  // The lowest stack address seen at a key wait: a flat flow keeps it.
  std::uintptr_t DeepestWait() const;

  void Present(platform::TextScreen& screen, bool waiting) override;
  platform::HostEvent NextEvent(platform::Deadline deadline, platform::Watched watched) override;
  void Beep() override;
  void StartSound(int hertz, double ticks, int milliseconds) override;
  platform::TimeOfDay Now() override;
  long long SteadyMilliseconds() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<platform::PrintJob> StartPrintJob() override;

 private:
  class Job;

  // The reading of the time of day, not yet wrapped at midnight; under the lock.
  long long NextHundredthOfTheDay();
  platform::HostEvent WaitForKey(std::unique_lock<std::mutex>& lock);
  platform::HostEvent WaitForDescriptor(std::unique_lock<std::mutex>& lock,
                                        platform::Watched watched);

  std::filesystem::path directory_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<platform::HostEvent> typed_;
  std::deque<platform::HostEvent> duringOutput_;
  std::deque<platform::HostEvent> duringDeviceWait_;
  bool idle_ = false;
  bool left_ = false;
  bool stopping_ = false;
  std::vector<Sound> sounds_;
  std::vector<std::string> printJobs_;
  bool failPrinting_ = false;
  std::string printerWords_;
  bool systemSpooler_ = false;
  long long clockMilliseconds_ = 12 * 3'600'000LL;
  int clockStep_ = 10;            // milliseconds
  long long waitedAway_ = 0;      // milliseconds the steady clock is ahead
  int readingsPerHundredth_ = 0;  // 0: the time of day follows the readings
  long long timeOfDayReadings_ = 0;
  bool clockFollowsWaits_ = false;
  std::uintptr_t deepestWait_ = UINTPTR_MAX;
};

}  // namespace testing_support
