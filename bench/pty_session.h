// SPDX-License-Identifier: MIT
#pragma once
// A program on a pseudo-terminal of its own, 80 x 25, with TERM=xterm-256color
// and LC_ALL=C.UTF-8: every byte it writes is timestamped, counted and fed
// into a terminal model, and keys are typed into it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_model.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class PtySession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr milliseconds kPatience{10000};

  // Starts `program` (a path) with `arguments` and `directory` as its
  // working directory; `settings` ("NAME=value") replace the caller's
  // variables of those names.
  PtySession(const std::string& program, const std::string& directory,
             const std::vector<std::string>& settings = {},
             const std::vector<std::string>& arguments = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `condition` holds; throws after `patience`.
  void ReadUntil(const std::function<bool()>& condition, const std::string& what,
                 milliseconds patience = kPatience);
  // Until `text` stands somewhere on the screen.
  void WaitForText(const std::string& text);
  // Until nothing has arrived for `quiet`.
  void WaitForQuiet(milliseconds quiet);
  // Reads whatever arrives for `length`.
  void ReadFor(milliseconds length);
  void Type(std::string_view keys);
  // Waits for the program to end (after reading all it wrote); its wait status.
  int WaitForExit();

  const TerminalModel& Screen() const { return screen_; }
  std::size_t BytesRead() const { return bytes_; }
  // The moment just before the program was executed.
  Clock::time_point Started() const { return started_; }
  // The arrival of the last bytes that changed what the screen shows.
  Clock::time_point LastScreenChange() const { return lastChange_; }
  // Processor time the program has used so far.
  std::chrono::nanoseconds ProcessorTime() const;
  // The program's peak resident memory so far, in KiB.
  long PeakResidentKib() const;
  // The program's process id, for what /proc tells about it.
  pid_t Pid() const { return pid_; }

 private:
  bool ReadOnce(milliseconds wait);

  TerminalModel screen_{kRows, kColumns};
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  std::size_t bytes_ = 0;
  Clock::time_point started_;
  Clock::time_point lastChange_;
};

}  // namespace bench
