// SPDX-License-Identifier: MIT
#pragma once
// A file written for a save. The data goes to a new file beside the name and
// replaces the old file only once it is complete and synced, so a save that
// fails never destroys the previous file of that name. Where the old file
// cannot be replaced without losing something (other hard links, an owner or
// ACL the new file cannot be given, a directory where nothing can be created
// or renamed) it is overwritten where it stands, its room reserved first so
// that running out of space, quota or size limit leaves the old bytes, and
// its first line written last: emptied and synced first, then the rest (and
// a blank line over what is left of the old content), then the first line,
// then the cut to length, each synced, so that a save killed at any point
// leaves a file whose first line is empty until the whole content is there.
// A save holds flock(LOCK_EX) on the file it replaces or writes from before
// its first change to after its last sync, so that saves of one file take
// turns; a commit lets it go.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/files/descriptor.h"
#include "platform/pc/failure.h"

namespace platform {

// Every operation returns the failure code of what went wrong (the writing
// column of FailureForErrno), or none; the open returns its reason too.
// After a failure the writer is only fit to be destroyed.
class FileWriter {
 public:
  FileWriter() = default;
  // Abandons: an uncommitted new file is removed, the old file kept.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // `path` is the operating system's name; a symbolic link is followed to
  // the file it names where the rule for protected links allows it (else
  // failure::kPermissionDenied). Every descriptor the save needs is open
  // when this succeeds. While another save holds the file this waits through
  // the PC's one wait, a break key unwinding it; `onLongWait` is called once
  // the wait has lasted a second.
  Refusal Open(const std::string& path, const std::function<void()>& onLongWait = {});
  // Held until the commit; a failure may show here or at the next Commit.
  FailureCode Write(std::string_view bytes);
  // Everything written so far is stored under the name.
  FailureCode Commit();
  // Commits what is not yet committed, then closes.
  FailureCode Close();

  // After a successful commit: false when the file was replaced but the
  // directory could not be synced, so the new name may not yet be on disk.
  bool Durable() const { return durable_; }
  // After a failed commit: true when the file was being overwritten in place,
  // a byte of it had changed, and it may now hold part of the new data over
  // the old.
  bool Damaged() const { return damaged_; }

 private:
  Refusal OpenOld(const struct stat& walked, bool& swapped);
  FailureCode LockOld(const std::function<void()>& onLongWait);
  FailureCode OpenForReplacing(const struct stat& old);
  // These two return the errno of what failed, or 0: which error it was
  // decides whether the old file is written in place instead.
  int CreateNew();
  int CreateNamed();
  bool KeepsOldProtection(const struct stat& old);
  FailureCode Flush();
  FailureCode WriteNew();
  FailureCode NameNew();
  FailureCode ReplaceOld();
  FailureCode WriteInPlace();
  FailureCode WriteAt(std::string_view bytes, off_t at);
  FailureCode WriteBlankLine(off_t at, off_t length);
  FailureCode SyncOld();
  FailureCode Damaging(int error);
  mode_t NewFileMode() const;
  void DiscardNew();

  Descriptor directory_;  // holds the file; readable where syncable_
  bool syncable_ = false;
  std::string name_;         // the file's name in directory_
  Descriptor old_;           // the existing file, opened for writing
  bool locked_ = false;      // old_ holds the lock
  Descriptor new_;           // the replacement being written
  std::string newName_;      // its name, once it has one
  bool inPlace_ = false;     // old_ is overwritten instead of replaced
  bool replaced_ = false;    // new_ now holds the name
  std::string content_;      // everything written
  std::size_t flushed_ = 0;  // how much of it new_ holds
  bool uncommitted_ = true;  // written to since the last commit (or never committed)
  bool durable_ = true;
  bool damaged_ = false;
  bool changed_ = false;  // a byte of the old file may have changed
  off_t oldSize_ = 0;     // its size before a write in place
};

}  // namespace platform
