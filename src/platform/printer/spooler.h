// SPDX-License-Identifier: MIT
#pragma once
// Print jobs through the system's print spooler, `lp`.

#include <memory>
#include <string_view>

namespace platform {

class PrintJob {
 public:
  // A job abandoned before its input ended is thrown away: nothing of it is
  // printed. One whose input has ended is left to the spooler.
  virtual ~PrintJob() = default;
  // Never fails: a spooler that has gone away, or that takes no part of the
  // listing for a while (it is then ended), is the failure of Finish, so
  // that the listing goes on to its end.
  virtual void Write(std::string_view bytes) = 0;
  // A line's end as the printer takes it: a carriage return and a line feed.
  virtual void EndLine() { Write("\r\n"); }
  // Ends the job's input and waits for the spooler: failure::kDeviceFault
  // when it refuses the job, went away during it or does not finish in time,
  // with the spooler's own words as the failure's detail where it said any.
  virtual void Finish() = 0;
  // True once the whole job has been handed over and while the spooler has
  // not been seen to finish it: where a break key during Finish leaves it.
  virtual bool HandedOver() const = 0;
};

// Starts `lp` with a fixed argument list: failure::kDeviceUnavailable when
// there is none on PATH.
std::unique_ptr<PrintJob> StartSpoolerJob();

}  // namespace platform
