// SPDX-License-Identifier: MIT
#include "platform/headless/headless_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/system_name.h"
#include "platform/pc/cp437.h"
#include "platform/pc/failure.h"
#include "platform/printer/spooler.h"

namespace platform {

namespace {

// The listing on standard output, written a buffer at a time. A write that
// fails (a closed pipe, a full disk) is the failure of Finish, as a spooler
// that went away is, with the system's own words as its detail.
class StandardOutputJob final : public PrintJob {
 public:
  explicit StandardOutputJob(int fd) : fd_(fd) {
    buffer_.reserve(kChunk + kChunk / 2);
    for (std::size_t code = 0; code < glyphs_.size(); ++code) {
      glyphs_[code] = cp437::ToLocale(std::string(1, static_cast<char>(code)));
    }
  }

  // Printable ASCII is its own glyph in every locale: runs of it are copied
  // whole, every other code as the locale shows it.
  void Write(std::string_view bytes) override {
    if (error_ != 0) return;
    while (!bytes.empty()) {
      const auto special = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E;
      });
      const auto plain = static_cast<std::size_t>(special - bytes.begin());
      buffer_.append(bytes.substr(0, plain));
      bytes.remove_prefix(plain);
      if (bytes.empty()) break;
      buffer_ += glyphs_[static_cast<unsigned char>(bytes.front())];
      bytes.remove_prefix(1);
    }
    if (buffer_.size() >= kChunk) WriteOut(buffer_.size() - buffer_.size() % kChunk);
  }
  void EndLine() override {
    if (error_ == 0) buffer_ += '\n';
  }
  void Finish() override {
    WriteOut(buffer_.size());
    if (error_ != 0) Raise(failure::kDeviceIoError, std::strerror(error_));
  }
  bool HandedOver() const override { return false; }

 private:
  // Every write but the last is this long: half a pipe as the system makes
  // it, so that the pipe takes one while its reader still reads the other,
  // and the writer waits only for a reader that falls behind.
  static constexpr std::size_t kChunk = std::size_t{32} * 1024;

  // The first `count` bytes of the buffer; what follows them is kept.
  void WriteOut(std::size_t count) {
    std::string_view rest = std::string_view(buffer_).substr(0, count);
    while (!rest.empty() && error_ == 0) {
      const ssize_t written = ::write(fd_, rest.data(), rest.size());
      if (written >= 0) {
        rest.remove_prefix(static_cast<std::size_t>(written));
      } else if (errno != EINTR) {
        error_ = errno;
      }
    }
    buffer_.erase(0, count);
  }

  int fd_;
  int error_ = 0;
  std::string buffer_;
  std::array<std::string, 256> glyphs_;
};

}  // namespace

HeadlessHost::HeadlessHost(int outputFd, std::optional<TimeOfDay> seed) : outputFd_(outputFd) {
  if (seed) clock_.emplace(*seed);
}

HostEvent HeadlessHost::NextEvent(Deadline deadline, Watched watched) {
  HostEvent event;
  // A look at a keyboard that is not there.
  if (deadline == kAtOnce && watched.fd < 0) return event;
  if (deadline == kNoDeadline && watched.fd < 0) {
    event.kind = HostEvent::Kind::hangUp;
    return event;
  }
  if (clock_ && deadline != kNoDeadline) return Slept(deadline, watched);
  for (;;) {
    const long long left = deadline == kNoDeadline ? -1 : deadline - SteadyMilliseconds();
    if (deadline != kNoDeadline && left <= 0) return event;
    pollfd fd{watched.fd, watched.events, 0};
    const int timeout = left < 0 ? -1 : static_cast<int>(std::min<long long>(left, 60'000));
    const int ready = poll(&fd, watched.fd < 0 ? 0 : 1, timeout);
    if (ready > 0) {
      event.kind = HostEvent::Kind::ready;
      return event;
    }
  }
}

// The time passes at once; only a descriptor ready already ends it sooner.
HostEvent HeadlessHost::Slept(Deadline deadline, Watched watched) {
  HostEvent event;
  pollfd fd{watched.fd, watched.events, 0};
  if (watched.fd >= 0 && poll(&fd, 1, 0) > 0) {
    event.kind = HostEvent::Kind::ready;
  } else {
    clock_->SleepUntil(deadline);
  }
  return event;
}

TimeOfDay HeadlessHost::Now() {
  return clock_ ? clock_->TimeOfDayNow() : LocalTimeOfDay();
}

long long HeadlessHost::SteadyMilliseconds() {
  return clock_ ? clock_->SteadyMilliseconds() : Host::SteadyMilliseconds();
}

std::string HeadlessHost::FileSystemName(const std::string& cp437Name) {
  return SystemFileName(cp437Name);
}

std::unique_ptr<PrintJob> HeadlessHost::StartPrintJob() {
  return std::make_unique<StandardOutputJob>(outputFd_);
}

}  // namespace platform
