#pragma once
// Print jobs through the system's print spooler, `lp`.

#include <memory>
#include <string_view>

namespace platform {

class PrintJob {
 public:
  // A job that was not finished is abandoned: nothing of it is printed.
  virtual ~PrintJob() = default;
  // Failure 25 when the spooler has gone away.
  virtual void Write(std::string_view bytes) = 0;
  // Hands the job to the spooler and waits for it: failure 25 when it refuses.
  virtual void Finish() = 0;
};

// Starts `lp` with a fixed argument list: failure 68 when there is none on PATH.
std::unique_ptr<PrintJob> StartSpoolerJob();

}  // namespace platform
