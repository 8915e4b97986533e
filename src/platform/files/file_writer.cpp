// SPDX-License-Identifier: MIT
#include "platform/files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/files/file_protection.h"
#include "platform/files/path_walk.h"
#include "platform/files/system_calls.h"
#include "platform/pc/failure.h"
#include "platform/pc/pc.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = std::size_t{16} * 1024;
constexpr int kNameAttempts = 100;
constexpr std::string_view kNewPrefix = ".tirvo-save-";
constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The mark of a new file this program made, held until it has its name: the
// only files a save ever removes carry it. Its value is the name the file
// was marked under, so that a file renamed since, to whatever name, is no
// longer taken for a leftover even where the mark outlived the rename.
constexpr char kMarkName[] = "user.tirvo.unfinished-save";
// How often a save that waits for another one tries the lock again, and
// when it says that it waits.
constexpr int kLockRetry = 50;
constexpr int kLongWait = 1000;

FailureCode CodeFor(int error) {
  return FailureForErrno(error, Access::writing);
}

SystemCalls& Calls() {
  return TheSystemCalls();
}

// A call again while a signal interrupts it: the signals that end the
// program are caught without SA_RESTART, and unwind at the next step.
template <typename Call>
int Retried(Call call) {
  int result;
  do {
    result = call();
  } while (result != 0 && errno == EINTR);
  return result;
}

bool CannotCreateBeside(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A file system that cannot reserve room is written without the reservation.
bool CannotReserve(int error) {
  return error == EOPNOTSUPP || error == ENOSYS;
}

// Some network and FUSE file systems keep no locks: a save there goes
// without one, as an editor's does.
bool NoLocksHere(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

// Unnamed files are given their name through /proc.
bool CanNameUnnamedFiles() {
  return Calls().access("/proc/self/fd", X_OK) == 0;
}

std::string NewName() {
  unsigned char random[kRandomLetters] = {};
  if (Calls().getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    const auto clock =
        static_cast<unsigned long>(std::clock()) ^ static_cast<unsigned long>(getpid());
    for (unsigned char& byte : random)
      byte = static_cast<unsigned char>(clock >> (&byte - random) * 5);
  }
  std::string name(kNewPrefix);
  for (unsigned char byte : random) name += kLetters[byte % kLetters.size()];
  return name;
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether `name` in `directory` is still the file `status` describes.
bool StillNamed(const Descriptor& directory, const char* name, const struct stat& status) {
  struct stat named {};
  return Calls().fstatat(directory.Get(), name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(named, status);
}

// A directory that no name leads to any more.
bool Removed(const Descriptor& directory) {
  struct stat status {};
  return Calls().fstat(directory.Get(), &status) == 0 && status.st_nlink == 0;
}

// Where the file system keeps no extended attributes the mark is missing,
// and a leftover of a killed save stays.
void Mark(const Descriptor& file, const std::string& name) {
  Calls().fsetxattr(file.Get(), kMarkName, name.data(), name.size(), 0);
}

// Marked while it had the name it has now.
bool MarkedAs(const Descriptor& file, std::string_view name) {
  std::array<char, kNewPrefix.size() + kRandomLetters + 1> value{};
  const ssize_t size = Calls().fgetxattr(file.Get(), kMarkName, value.data(), value.size());
  return size >= 0 && std::string_view(value.data(), static_cast<std::size_t>(size)) == name;
}

// A name this program gives its new files: the prefix and the random letters.
bool IsNewFileName(std::string_view name) {
  return name.size() == kNewPrefix.size() + kRandomLetters && name.starts_with(kNewPrefix) &&
         name.find_first_not_of(kLetters, kNewPrefix.size()) == std::string_view::npos;
}

// A new file that a killed save left behind: this user's, marked, and no
// save holds its lock. A player's own file of a name like it is none.
void RemoveIfStale(const Descriptor& directory, const char* name) {
  Descriptor file(Calls().openat(directory.Get(), name,
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!file) return;
  struct stat status {};
  if (Calls().fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (status.st_uid != geteuid() || !MarkedAs(file, name)) return;
  if (Calls().flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;
  if (StillNamed(directory, name, status)) Calls().unlinkat(directory.Get(), name, 0);
}

// Best effort: a directory that cannot be listed keeps its leftovers.
void RemoveStaleNewFiles(const Descriptor& directory) {
  Descriptor listing(Calls().openat(directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!listing) return;
  DIR* entries = ::fdopendir(listing.Get());
  if (entries == nullptr) return;
  listing.Release();
  while (const dirent* entry = ::readdir(entries)) {
    if (IsNewFileName(entry->d_name)) RemoveIfStale(directory, entry->d_name);
  }
  ::closedir(entries);
}

// The kernel's files and the like: writing one changes the system, not a file.
// f_type is compared in 32 bits, as some systems sign-extend it.
bool OnPseudoFileSystem(const struct statfs& status) {
  constexpr std::uint32_t kConfigfsMagic = 0x62656570;
  static constexpr std::array<std::uint32_t, 13> kPseudo{
      PROC_SUPER_MAGIC, SYSFS_MAGIC,      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,
      TRACEFS_MAGIC,    SECURITYFS_MAGIC, kConfigfsMagic,     EFIVARFS_MAGIC,      BPF_FS_MAGIC,
      PSTOREFS_MAGIC,   SELINUX_MAGIC,    BINFMTFS_MAGIC};
  const auto type = static_cast<std::uint32_t>(status.f_type);
  return std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end();
}

// None for a file on an ordinary file system, else its failure.
Refusal CheckFileSystem(const Descriptor& held) {
  struct statfs status {};
  if (Calls().fstatfs(held.Get(), &status) != 0) return CodeFor(errno);
  if (OnPseudoFileSystem(status)) return {failure::kPathFileAccess, Reason::kernelFileSystem};
  return failure::kNone;
}

// No one may write it; the system may still let this process (root) do so.
bool WriteProtected(const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

FileWriter::~FileWriter() {
  if (!replaced_) DiscardNew();
}

Refusal FileWriter::Open(const std::string& path, const std::function<void()>& onLongWait) {
  if (path.empty()) return failure::kBadFileName;
  if (NamesADirectory(path)) return NotAFileName(path);
  for (;;) {
    WalkedPath walked;
    if (Refusal refused = WalkPath(path, walked)) return refused;
    // Devices, FIFOs and directories are refused without being opened, and no
    // new file is ever made beside them.
    if (walked.exists && !S_ISREG(walked.status.st_mode)) {
      return NotARegularFile(walked.status.st_mode);
    }
    if (Refusal refused = CheckFileSystem(walked.exists ? walked.file : walked.directory)) {
      return refused;
    }
    directory_ = std::move(walked.directory);
    name_ = walked.name;
    if (!walked.exists) return OpenForReplacing(walked.status);
    bool swapped = false;
    if (Refusal refused = OpenOld(walked.status, swapped)) return refused;
    if (!swapped) {
      if (FailureCode code = LockOld(onLongWait)) return code;
      // Another save may have replaced the file while this one waited: the
      // lock is then on a file that no longer has the name.
      struct stat locked {};
      if (Calls().fstat(old_.Get(), &locked) != 0) return CodeFor(errno);
      if (StillNamed(directory_, name_.c_str(), locked)) {
        // Every name of a file with several links must see the new games.
        if (locked.st_nlink > 1) {
          inPlace_ = true;
          return failure::kNone;
        }
        return OpenForReplacing(locked);
      }
    }
    old_.Close();
    StepBoundary();
  }
}

// Opening it for writing is the permission check an overwrite would meet,
// and the descriptor is the one a write in place needs. `swapped`: the name
// named another file by then.
Refusal FileWriter::OpenOld(const struct stat& walked, bool& swapped) {
  old_ = Descriptor(Calls().openat(directory_.Get(), name_.c_str(),
                                   O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!old_) return CodeFor(errno);
  struct stat status {};
  if (Calls().fstat(old_.Get(), &status) != 0) return CodeFor(errno);
  swapped = !SameFile(status, walked);
  if (!swapped && WriteProtected(status)) {
    return {failure::kPermissionDenied, Reason::writeProtected};
  }
  return failure::kNone;
}

// Polled through the one wait, so that a break key ends the wait.
FailureCode FileWriter::LockOld(const std::function<void()>& onLongWait) {
  const Deadline sayWaiting = DeadlineIn(kLongWait);
  bool said = false;
  for (;;) {
    if (Retried([&] { return Calls().flock(old_.Get(), LOCK_EX | LOCK_NB); }) == 0) {
      locked_ = true;
      return failure::kNone;
    }
    if (NoLocksHere(errno)) return failure::kNone;
    if (errno != EWOULDBLOCK) return CodeFor(errno);
    if (!said && onLongWait && DeadlineIn(0) >= sayWaiting) {
      said = true;
      onLongWait();
    }
    Delay(kLockRetry);
  }
}

FailureCode FileWriter::OpenForReplacing(const struct stat& old) {
  // Opened now: once the old file is replaced, nothing may fail any more.
  Descriptor readable(Calls().openat(directory_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (readable) {
    directory_ = std::move(readable);
    syncable_ = true;
    RemoveStaleNewFiles(directory_);
  } else if (errno != EACCES) {
    return CodeFor(errno);
  }
  if (int error = CreateNew()) {
    if (old_ && CannotCreateBeside(error)) {
      inPlace_ = true;
      return failure::kNone;
    }
    return CodeFor(error);
  }
  // A replacement takes the old file's mode; a new file keeps what its
  // creation gave it, the umask or the directory's default ACL applied.
  if (!old_) return failure::kNone;
  if (Calls().fchmod(new_.Get(), old.st_mode & 0777) != 0) return CodeFor(errno);
  if (!KeepsOldProtection(old)) {
    DiscardNew();
    inPlace_ = true;
  }
  return failure::kNone;
}

// The new file without a name, so that a killed save leaves nothing; the
// errno of the failure, or 0.
int FileWriter::CreateNew() {
  if (CanNameUnnamedFiles()) {
    new_ = Descriptor(
        Calls().openat(directory_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode()));
    if (new_) return 0;
    // Some file systems refuse an unnamed file in a removed directory as
    // not permitted; that directory is gone.
    if (errno == EPERM && Removed(directory_)) return ENOENT;
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  }
  return CreateNamed();
}

// A named new file, locked while it is written: one whose lock is free was
// left by a save that was killed, and any save may remove it.
int FileWriter::CreateNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NewName();
    if (name == name_) continue;  // a new file is never made under the name it is saved to
    Descriptor file(Calls().openat(directory_.Get(), name.c_str(),
                                   O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                   NewFileMode()));
    if (!file && errno == EEXIST) continue;
    if (!file) return errno;
    // At once: a save killed before the mark leaves a file no sweep takes.
    Mark(file, name);
    // Taken for a leftover by another save before the lock was ours.
    if (Calls().flock(file.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
    struct stat status {};
    if (Calls().fstat(file.Get(), &status) != 0) return errno;
    if (!StillNamed(directory_, name.c_str(), status)) continue;
    new_ = std::move(file);
    newName_ = name;
    return 0;
  }
  return EEXIST;
}

// The new file gets the old one's owner, group, ACL and attributes, or the
// old one is written in place: a replacement never protects less. Not the
// mark: a save killed after its rename leaves its own on the old file, and
// copied, it would name another file than the new one, which a kill would
// then leave where no sweep takes it.
bool FileWriter::KeepsOldProtection(const struct stat& old) {
  return Calls().fchown(new_.Get(), old.st_uid, old.st_gid) == 0 &&
         CarryProtection(old_.Get(), new_.Get(), kMarkName);
}

FailureCode FileWriter::Write(std::string_view bytes) {
  content_.append(bytes);
  uncommitted_ = true;
  // A file written in place needs the whole content before its first byte changes.
  return !inPlace_ && content_.size() - flushed_ >= kBufferSize ? Flush() : failure::kNone;
}

FailureCode FileWriter::Flush() {
  while (flushed_ < content_.size()) {
    const ssize_t written =
        Calls().write(new_.Get(), content_.data() + flushed_, content_.size() - flushed_);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return CodeFor(errno);
    if (written == 0) return CodeFor(EIO);  // a write that makes no progress would loop forever
    flushed_ += static_cast<std::size_t>(written);
  }
  return failure::kNone;
}

FailureCode FileWriter::Commit() {
  const FailureCode code = inPlace_ ? WriteInPlace() : WriteNew();
  if (!code) uncommitted_ = false;
  return code;
}

FailureCode FileWriter::WriteNew() {
  if (FailureCode code = Flush()) return code;
  if (Retried([&] { return Calls().fsync(new_.Get()); }) != 0) return CodeFor(errno);
  return replaced_ ? failure::kNone : ReplaceOld();
}

// An unnamed file gets its name only now, complete and synced, and locked
// first so that no other save takes it for a leftover; marked, so that a
// save killed before the rename leaves a leftover that a later save removes.
FailureCode FileWriter::NameNew() {
  Calls().flock(new_.Get(), LOCK_EX | LOCK_NB);
  const std::string self = "/proc/self/fd/" + std::to_string(new_.Get());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NewName();
    if (name == name_) continue;
    Mark(new_, name);
    if (Calls().linkat(AT_FDCWD, self.c_str(), directory_.Get(), name.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      newName_ = name;
      return failure::kNone;
    }
    if (errno != EEXIST) return CodeFor(errno);
  }
  return CodeFor(EEXIST);
}

FailureCode FileWriter::ReplaceOld() {
  if (newName_.empty()) {
    if (FailureCode code = NameNew()) return code;
  }
  if (Calls().renameat(directory_.Get(), newName_.c_str(), directory_.Get(), name_.c_str()) != 0) {
    const int error = errno;
    DiscardNew();
    // A sticky directory keeps another's file from being replaced, but not
    // from being written.
    if (old_ && (error == EPERM || error == EACCES)) {
      inPlace_ = true;
      return WriteInPlace();
    }
    return CodeFor(error);
  }
  newName_.clear();
  replaced_ = true;
  // The saved file is no leftover, whatever its name, and the next save of
  // it may have it now.
  Calls().fremovexattr(new_.Get(), kMarkName);
  Calls().flock(new_.Get(), LOCK_UN);
  // The save is complete; only whether the new name is on disk yet may be in
  // doubt. Some file systems cannot sync a directory at all.
  durable_ = syncable_ &&
             (Retried([&] { return Calls().fsync(directory_.Get()); }) == 0 || errno == EINVAL);
  old_.Close();
  return failure::kNone;
}

// Room first, so that a full disk, a quota or a size limit fails before any
// old byte changes. Then the first line is emptied: a line feed on its first
// byte, blanks after it; then the rest and, over whatever the old content
// holds beyond the new one, a blank line (the cut to length may not come);
// then the first line but its first byte; then that byte; then the cut. Each
// step is synced before the next begins, and the first line stays empty
// until the one-byte write that completes it, so that a kill or a crash at
// any point, even within a write, leaves the old content, the new one, or a
// file whose first line is empty. Only an error of the disk from the first
// byte written on can leave a mix.
FailureCode FileWriter::WriteInPlace() {
  if (!locked_) {
    if (FailureCode code = LockOld({})) return code;
  }
  const int fd = old_.Get();
  const auto size = static_cast<off_t>(content_.size());
  struct stat before {};
  if (Calls().fstat(fd, &before) != 0) return CodeFor(errno);
  oldSize_ = before.st_size;
  if (size > 0 && Retried([&] { return Calls().fallocate(fd, 0, size); }) != 0 &&
      !CannotReserve(errno)) {
    return Damaging(errno);
  }
  const std::string_view content = content_;
  const std::size_t lineFeed = content.find('\n');
  const std::string_view firstLine =
      content.substr(0, lineFeed == std::string_view::npos ? content.size() : lineFeed + 1);
  std::string emptied(firstLine.size(), ' ');
  // Its own line end kept, so that the rest starts where it will stay.
  for (std::size_t end = firstLine.size();
       end > 0 && (firstLine[end - 1] == '\n' || firstLine[end - 1] == '\r'); --end) {
    emptied[end - 1] = firstLine[end - 1];
  }
  if (!emptied.empty()) emptied[0] = '\n';
  const auto rest = static_cast<off_t>(firstLine.size());
  if (FailureCode code = WriteAt(emptied, 0)) return code;
  if (FailureCode code = SyncOld()) return code;
  if (FailureCode code = WriteAt(content.substr(firstLine.size()), rest)) return code;
  if (size < before.st_size) {
    if (FailureCode code = WriteBlankLine(size, before.st_size - size)) return code;
  }
  if (FailureCode code = SyncOld()) return code;
  if (!firstLine.empty()) {
    if (FailureCode code = WriteAt(firstLine.substr(1), 1)) return code;
    if (FailureCode code = SyncOld()) return code;
    if (FailureCode code = WriteAt(firstLine.substr(0, 1), 0)) return code;
    if (FailureCode code = SyncOld()) return code;
  }
  if (Retried([&] { return Calls().ftruncate(fd, size); }) != 0) return Damaging(errno);
  if (FailureCode code = SyncOld()) return code;
  // Complete: the next save of the file may have it now.
  Calls().flock(fd, LOCK_UN);
  locked_ = false;
  return failure::kNone;
}

FailureCode FileWriter::WriteAt(std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t written = Calls().pwrite(old_.Get(), bytes.data(), bytes.size(), at);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Damaging(errno);
    if (written == 0) return Damaging(EIO);  // no progress would loop forever
    changed_ = true;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
  return failure::kNone;
}

// Blanks and a line end over `length` bytes from `at`: one blank line.
FailureCode FileWriter::WriteBlankLine(off_t at, off_t length) {
  constexpr off_t kPiece = 4096;
  static const std::string kBlanks(kPiece, ' ');
  const off_t blanks = length >= 2 ? length - 2 : 0;
  for (off_t done = 0; done < blanks;) {
    const auto piece = static_cast<std::size_t>(std::min(blanks - done, kPiece));
    if (FailureCode code = WriteAt(std::string_view(kBlanks).substr(0, piece), at + done))
      return code;
    done += static_cast<off_t>(piece);
  }
  return WriteAt(length >= 2 ? "\r\n" : "\n", at + blanks);
}

FailureCode FileWriter::SyncOld() {
  if (Retried([&] { return Calls().fsync(old_.Get()); }) != 0) return Damaging(errno);
  return failure::kNone;
}

// A replacement is born private and then given the old file's mode; a new
// file asks for what a plain create asks for.
mode_t FileWriter::NewFileMode() const {
  return old_ ? 0600 : 0666;
}

// A failure before the first byte changed leaves the old file as it was:
// the room reserved for the new content, which may have grown it, is given
// back.
FailureCode FileWriter::Damaging(int error) {
  if (!changed_ && Retried([&] { return Calls().ftruncate(old_.Get(), oldSize_); }) != 0) {
    changed_ = true;
  }
  damaged_ = damaged_ || changed_;
  return CodeFor(error);
}

void FileWriter::DiscardNew() {
  if (!newName_.empty()) Calls().unlinkat(directory_.Get(), newName_.c_str(), 0);
  newName_.clear();
  new_.Close();
}

FailureCode FileWriter::Close() {
  if (!old_ && !new_) return failure::kNone;
  if (uncommitted_) {
    if (FailureCode code = Commit()) return code;
  }
  // The commit synced every byte: what the close says no longer concerns them.
  (inPlace_ ? old_ : new_).Close();
  return failure::kNone;
}

}  // namespace platform
