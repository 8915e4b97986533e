#include "platform/files/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/files/file_protection.h"
#include "platform/files/path_walk.h"
#include "platform/files/system_calls.h"
#include "platform/pc/failure.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = std::size_t{16} * 1024;
constexpr int kNameAttempts = 100;
constexpr std::string_view kNewPrefix = ".tirvo-save-";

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

// Unnamed files are given their name through /proc.
bool CanNameUnnamedFiles() {
  return ::access("/proc/self/fd", X_OK) == 0;
}

std::string NewName() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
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
  return ::fstatat(directory.Get(), name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(named, status);
}

// A new file that a killed save left behind: no save holds its lock.
void RemoveIfStale(const Descriptor& directory, const char* name) {
  Descriptor file(Calls().openat(directory.Get(), name,
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!file || Calls().flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat status {};
  if (Calls().fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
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
    const std::string_view name = entry->d_name;
    if (name.starts_with(kNewPrefix)) RemoveIfStale(directory, entry->d_name);
  }
  ::closedir(entries);
}

}  // namespace

FileWriter::~FileWriter() {
  if (!replaced_) DiscardNew();
}

FailureCode FileWriter::Open(const std::string& path) {
  if (path.empty()) return failure::kBadFileName;
  // A name ending in a slash can only name a directory.
  if (path.back() == '/') return failure::kPathFileAccess;
  WalkedPath walked;
  if (FailureCode code = WalkPath(path, walked)) return code;
  // Devices, FIFOs and directories are refused without being opened, and no
  // new file is ever made beside them.
  if (walked.exists && !S_ISREG(walked.status.st_mode)) return failure::kPathFileAccess;
  directory_ = std::move(walked.directory);
  name_ = walked.name;
  if (walked.exists) {
    if (FailureCode code = OpenOld(walked.status)) return code;
    // Every name of a file with several links must see the new games.
    if (walked.status.st_nlink > 1) {
      inPlace_ = true;
      return failure::kNone;
    }
  }
  return OpenForReplacing(walked.status);
}

// Opening it for writing is the permission check an overwrite would meet,
// and the descriptor is the one a write in place needs.
FailureCode FileWriter::OpenOld(const struct stat& walked) {
  old_ = Descriptor(Calls().openat(directory_.Get(), name_.c_str(),
                                   O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!old_) return CodeFor(errno);
  struct stat status {};
  if (Calls().fstat(old_.Get(), &status) != 0) return CodeFor(errno);
  // Swapped for something else since the walk looked at it.
  if (!SameFile(status, walked)) return failure::kPathFileAccess;
  return failure::kNone;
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
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  }
  return CreateNamed();
}

// A named new file, locked while it is written: one whose lock is free was
// left by a save that was killed, and any save may remove it.
int FileWriter::CreateNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NewName();
    Descriptor file(Calls().openat(directory_.Get(), name.c_str(),
                                   O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                                   NewFileMode()));
    if (!file && errno == EEXIST) continue;
    if (!file) return errno;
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
// old one is written in place: a replacement never protects less.
bool FileWriter::KeepsOldProtection(const struct stat& old) {
  return Calls().fchown(new_.Get(), old.st_uid, old.st_gid) == 0 &&
         CarryProtection(old_.Get(), new_.Get());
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
// first so that no other save takes it for a leftover.
FailureCode FileWriter::NameNew() {
  Calls().flock(new_.Get(), LOCK_EX | LOCK_NB);
  const std::string self = "/proc/self/fd/" + std::to_string(new_.Get());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = NewName();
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
  old_.Close();
  // The save is complete; only whether the new name is on disk yet may be in
  // doubt. Some file systems cannot sync a directory at all.
  durable_ = syncable_ &&
             (Retried([&] { return Calls().fsync(directory_.Get()); }) == 0 || errno == EINVAL);
  return failure::kNone;
}

// Room first, so that a full disk, a quota or a size limit fails before any
// old byte changes; from the first byte written, a failure may leave a mix.
FailureCode FileWriter::WriteInPlace() {
  const int fd = old_.Get();
  const auto size = static_cast<off_t>(content_.size());
  struct stat before {};
  if (Calls().fstat(fd, &before) != 0) return CodeFor(errno);
  if (size > 0 && Retried([&] { return Calls().fallocate(fd, 0, size); }) != 0 &&
      !CannotReserve(errno)) {
    const int error = errno;
    // A reservation that failed half way may have grown the file.
    if (Retried([&] { return Calls().ftruncate(fd, before.st_size); }) != 0) damaged_ = true;
    return CodeFor(error);
  }
  std::size_t done = 0;
  while (done < content_.size()) {
    const ssize_t written = Calls().pwrite(fd, content_.data() + done, content_.size() - done,
                                           static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return Damaging(errno);
    if (written == 0) return Damaging(EIO);
    done += static_cast<std::size_t>(written);
  }
  if (Retried([&] { return Calls().ftruncate(fd, size); }) != 0) return Damaging(errno);
  if (Retried([&] { return Calls().fsync(fd); }) != 0) return Damaging(errno);
  return failure::kNone;
}

// A replacement is born private and then given the old file's mode; a new
// file asks for what a plain create asks for.
mode_t FileWriter::NewFileMode() const {
  return old_ ? 0600 : 0666;
}

FailureCode FileWriter::Damaging(int error) {
  damaged_ = true;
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
