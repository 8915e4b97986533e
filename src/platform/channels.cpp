// SPDX-License-Identifier: MIT
#include "platform/channels.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/file_writer.h"
#include "platform/files/path_walk.h"
#include "platform/files/system_calls.h"
#include "platform/pc/failure.h"
#include "platform/pc/pc.h"
#include "platform/printer/spooler.h"

namespace platform {

namespace {

// The operating system's name for a typed name; an empty name is refused
// before the operating system is asked.
std::string SystemName(const std::string& cp437Name) {
  if (cp437Name.empty()) Raise(failure::kBadFileName);
  std::string name = ThePc().host.FileSystemName(cp437Name);
  if (name.empty()) Raise(failure::kBadFileName);
  return name;
}

// Notes, however the wait for the spooler ends, whether it was left with the
// whole job: a break key during the wait leaves the job to it.
class SpoolerLeftNote {
 public:
  SpoolerLeftNote(const PrintJob& job, bool& left) : job_(job), left_(left) {}
  ~SpoolerLeftNote() { left_ = job_.HandedOver(); }
  SpoolerLeftNote(const SpoolerLeftNote&) = delete;
  SpoolerLeftNote& operator=(const SpoolerLeftNote&) = delete;

 private:
  const PrintJob& job_;
  bool& left_;
};

int ColumnAfter(int column, std::size_t written) {
  const std::size_t room = static_cast<std::size_t>(INT_MAX - column);
  return written >= room ? INT_MAX : column + static_cast<int>(written);
}

}  // namespace

// ---------------------------------------------------------------- output

struct OutputChannel::Target {
  enum class Device { console, printer, file };
  explicit Target(Device to) : device(to) {}
  Device device;
  std::unique_ptr<PrintJob> job;  // the printer's
  FileWriter file;                // the file's
};

OutputChannel::OutputChannel() = default;

OutputChannel::~OutputChannel() {
  Abandon();
}

void OutputChannel::OpenConsole() {
  Close();
  target_ = std::make_unique<Target>(Target::Device::console);
}

void OutputChannel::OpenPrinter() {
  Close();
  auto printer = std::make_unique<Target>(Target::Device::printer);
  printer->job = ThePc().host.StartPrintJob();
  target_ = std::move(printer);
}

void OutputChannel::OpenFile(const std::string& cp437Name,
                             const std::function<void()>& onLongWait) {
  Close();
  saveDurable_ = true;
  saveDamaged_ = false;
  auto file = std::make_unique<Target>(Target::Device::file);
  if (Refusal refused = file->file.Open(SystemName(cp437Name), onLongWait)) Raise(refused);
  target_ = std::move(file);
}

bool OutputChannel::IsOpen() const {
  return target_ != nullptr;
}

bool OutputChannel::ToConsole() const {
  return target_ && target_->device == Target::Device::console;
}

void OutputChannel::Write(std::string_view text) {
  Send(text);
  column_ = ColumnAfter(column_, text.size());
}

void OutputChannel::EndLine() {
  if (ToConsole()) {
    ThePc().screen.EndLine(Scrolling::wholeScreen);
  } else if (target_ && target_->device == Target::Device::printer) {
    target_->job->EndLine();
  } else {
    Send("\r\n");
  }
  column_ = 1;
}

void OutputChannel::MoveToColumn(int column) {
  static constexpr std::string_view kBlanks = "                                ";
  if (column_ > column) EndLine();
  while (column_ < column) {
    const auto missing = static_cast<std::size_t>(column - column_);
    Write(kBlanks.substr(0, std::min(missing, kBlanks.size())));
  }
}

void OutputChannel::Send(std::string_view bytes) {
  if (!target_) Raise(failure::kInternalError);
  switch (target_->device) {
    case Target::Device::console:
      ThePc().screen.Print(bytes, Scrolling::wholeScreen);
      break;
    case Target::Device::printer:
      target_->job->Write(bytes);
      break;
    case Target::Device::file:
      FailIf(target_->file.Write(bytes));
      break;
  }
}

void OutputChannel::Commit() {
  if (!target_ || target_->device != Target::Device::file) return;
  FailIf(target_->file.Commit());
  saveDurable_ = target_->file.Durable();
}

void OutputChannel::Close() {
  // Taken off the channel first: whatever the close raises, the channel is
  // closed, and what is left of the target is abandoned as it unwinds.
  std::unique_ptr<Target> closing = std::move(target_);
  column_ = 1;
  if (!closing) return;
  switch (closing->device) {
    case Target::Device::console:
      break;
    case Target::Device::printer: {
      const SpoolerLeftNote note(*closing->job, listingLeftToSpooler_);
      closing->job->Finish();
      break;
    }
    case Target::Device::file:
      if (FailureCode code = closing->file.Close()) {
        saveDamaged_ = closing->file.Damaged();
        Raise(code);
      }
      saveDurable_ = closing->file.Durable();
      break;
  }
}

void OutputChannel::Abandon() noexcept {
  target_.reset();
  column_ = 1;
}

// A file that failed is of no further use: it is abandoned (its temporary
// file removed, the old file kept) before the failure is raised.
void OutputChannel::FailIf(FailureCode code) {
  if (!code) return;
  saveDamaged_ = target_->file.Damaged();
  Abandon();
  Raise(code);
}

// ---------------------------------------------------------------- input

struct InputChannel::Source {
  explicit Source(int descriptor) : fd(descriptor) {}
  ~Source() { TheSystemCalls().close(fd); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Moves the unread bytes to the front and reads the next block after them;
  // false at the end of the file. The unread bytes are never more than a
  // line's kept part, so a block always has room.
  bool Refill() {
    const std::size_t unread = end - next;
    std::memmove(bytes.data(), bytes.data() + next, unread);
    next = 0;
    end = unread;
    for (;;) {
      const ssize_t got = TheSystemCalls().read(fd, bytes.data() + end, bytes.size() - end);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Raise(FailureForErrno(errno, Access::reading));
      // However long a line or a file, reading it yields to the break keys.
      StepBoundary();
      end += static_cast<std::size_t>(got);
      return got > 0;
    }
  }
  bool Empty() const { return next == end; }

  // The offset of `byte` in bytes[from, end), or `end`.
  std::size_t Find(char byte, std::size_t from) const {
    const void* found = std::memchr(bytes.data() + from, byte, end - from);
    return found == nullptr
               ? end
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
  }

  // The line [next, stop) as kept: without the carriage return of its line
  // end, cut to kLongestLine bytes.
  std::string_view Kept(std::size_t stop, bool endedByLineFeed) const {
    std::size_t length = stop - next;
    if (endedByLineFeed && length > 0 && bytes[stop - 1] == '\r') --length;
    return {bytes.data() + next, std::min(length, kLongestLine)};
  }

  void SkipLine() {
    for (;;) {
      const std::size_t lineFeed = Find('\n', next);
      if (lineFeed < end) {
        next = lineFeed + 1;
        return;
      }
      next = end;
      if (!Refill()) return;
    }
  }

  std::string_view ReadLine() {
    std::size_t scanned = next;
    for (;;) {
      const std::size_t lineFeed = Find('\n', scanned);
      if (lineFeed < end) {
        const std::string_view line = Kept(lineFeed, true);
        next = lineFeed + 1;
        return line;
      }
      // Past its kept part (and the carriage return that may close it), the
      // rest of a line only needs to be passed over.
      if (end - next > kLongestLine) {
        longLine.assign(bytes.data() + next, kLongestLine);
        SkipLine();
        return longLine;
      }
      scanned = end - next;
      if (!Refill()) {
        const std::string_view line = Kept(end, false);
        next = end;
        return line;
      }
    }
  }

  bool SkipLinesWithout(char byte) {
    // A line that begins with the byte is the line sought, as every game
    // line of a saved file is.
    if (next < end && bytes[next] == byte) return true;
    for (;;) {
      if (Empty() && !Refill()) return false;
      const std::size_t found = Find(byte, next);
      // Every line that ends before the first `byte` ahead is passed at once.
      const void* lineFeed = memrchr(bytes.data() + next, '\n', found - next);
      if (lineFeed != nullptr) {
        next = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
      }
      if (found < end) {
        if (found - next < kLongestLine) return true;
        SkipLine();  // the byte stands after the line's kept part
      } else if (end - next >= kLongestLine) {
        SkipLine();
      } else if (!Refill()) {
        next = end;  // a last line without the byte and without a line end
        return false;
      }
    }
  }

  int fd;
  std::array<char, std::size_t{64} * 1024> bytes{};
  std::size_t next = 0;
  std::size_t end = 0;
  std::string longLine;  // the kept part of a line longer than a block's remainder
};

InputChannel::InputChannel() = default;

InputChannel::~InputChannel() = default;

void InputChannel::Open(const std::string& cp437Name) {
  Close();
  const std::string name = SystemName(cp437Name);
  if (NamesADirectory(name)) Raise(NotAFileName(name));
  // Non-blocking and without a controlling terminal, so that a FIFO or a
  // device can be looked at and refused without the program hanging.
  const int fd =
      TheSystemCalls().open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) Raise(FailureForErrno(errno, Access::reading));
  auto source = std::make_unique<Source>(fd);
  struct stat status {};
  if (TheSystemCalls().fstat(fd, &status) != 0) Raise(FailureForErrno(errno, Access::reading));
  if (!S_ISREG(status.st_mode)) Raise(NotARegularFile(status.st_mode));
  source_ = std::move(source);
}

bool InputChannel::IsOpen() const {
  return source_ != nullptr;
}

bool InputChannel::AtEnd() {
  if (!source_) Raise(failure::kInternalError);
  return source_->Empty() && !source_->Refill();
}

// Only a line feed ends a line; a carriage return right before it belongs to
// the line end and is dropped. A carriage return anywhere else is an ordinary
// byte of the line, like every other control code. At the end of the file the
// result is the empty text.
std::string InputChannel::ReadLine() {
  return std::string(ReadLineInPlace());
}

std::string_view InputChannel::ReadLineInPlace() {
  if (!source_) Raise(failure::kInternalError);
  return source_->ReadLine();
}

bool InputChannel::SkipLinesWithout(char byte) {
  if (!source_) Raise(failure::kInternalError);
  return source_->SkipLinesWithout(byte);
}

void InputChannel::Close() noexcept {
  source_.reset();
}

}  // namespace platform
