// SPDX-License-Identifier: MIT
#pragma once
// The system's two streams: the output channel (the console device, the
// printer or a file) and the input channel (a file read line by line).
// Writing or reading a channel that is not open raises kInternalError, a
// fault of the program.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/pc/failure.h"

namespace platform {

class PrintJob;

class OutputChannel {
 public:
  OutputChannel();
  ~OutputChannel();  // abandons whatever is still open; never raises
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // Each open closes what the channel held before.
  void OpenConsole();  // "con": writes at the screen's cursor
  void OpenPrinter();  // "prn": one job on the print spooler
  // A save: the old file is replaced whole once the new one is on disk, or,
  // where it cannot be replaced, written in place with its room reserved.
  // While another save holds the file the open waits for it (a break key
  // ends the wait); `onLongWait` is called once it has waited a second.
  void OpenFile(const std::string& cp437Name, const std::function<void()>& onLongWait = {});
  bool IsOpen() const;
  bool ToConsole() const;

  void Write(std::string_view text);
  // Carriage return and line feed; on the console, the device's line end.
  void EndLine();
  // Blanks up to column n of the channel's own count; past it, a line end first.
  void MoveToColumn(int column);
  // Columns written since the last line end, plus one.
  int Column() const { return column_; }

  // Makes everything written to a file so far stored under its name.
  void Commit();
  // After the last file's commit or close succeeded: false when the file was
  // replaced but may not yet be on the disk (the directory could not be
  // synced). The save is complete either way.
  bool SaveDurable() const { return saveDurable_; }
  // After the last file's commit or close failed: true when the file was
  // being overwritten in place and may now be damaged (part new, part old).
  bool SaveDamaged() const { return saveDamaged_; }
  // Closes in normal flow: may raise the failure of the close.
  void Close();
  // Closes while unwinding: never raises; an unfinished print job or save is
  // thrown away, the previous file of that name is kept.
  void Abandon() noexcept;
  // True once after a close of the printer that a break key cut short while
  // the spooler had the whole listing: it may still print it.
  bool TakeListingLeftToSpooler() { return std::exchange(listingLeftToSpooler_, false); }

 private:
  struct Target;
  // The bytes to the target, without counting columns.
  void Send(std::string_view bytes);
  // Abandons a file whose operation failed, then raises `code`; none is success.
  void FailIf(FailureCode code);

  std::unique_ptr<Target> target_;
  int column_ = 1;
  bool saveDurable_ = true;
  bool saveDamaged_ = false;
  bool listingLeftToSpooler_ = false;
};

class InputChannel {
 public:
  static constexpr std::size_t kLongestLine = 4096;

  InputChannel();
  ~InputChannel();
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;

  // failure::kBadFileName for an empty name, kFileNotFound for a missing file
  // or directory, kPathFileAccess for a name that is not a regular file or
  // can only name a directory ("x/", "x/."), its reason saying where it is a
  // directory; the rest by FailureForErrno.
  void Open(const std::string& cp437Name);
  bool IsOpen() const;
  bool AtEnd();
  // The next line without its line end (CR LF or LF); a longer line than
  // kLongestLine gives its first kLongestLine bytes and the rest is skipped.
  std::string ReadLine();
  // The same line in the channel's own buffer, valid until the next read.
  std::string_view ReadLineInPlace();
  // Passes over the lines whose kept part holds no `byte` (neither a line
  // feed nor a carriage return); false when the file ends first.
  bool SkipLinesWithout(char byte);
  void Close() noexcept;

 private:
  struct Source;
  std::unique_ptr<Source> source_;
};

}  // namespace platform
