#include "platform/file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/system_calls.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 16 * 1024;
constexpr int kMostLinks = 40;  // as many as the kernel follows before ELOOP

int CodeFor(int error) {
  return FailureForErrno(error, Access::writing);
}

SystemCalls& Calls() {
  return TheSystemCalls();
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// What a plain create would give a new file: 0666 less the umask.
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

struct Destination {
  std::string path;
  bool exists = false;
  struct stat status {};
};

// Follows symbolic links to the name that is finally written (which need not
// exist yet: a dangling link makes its target).
int Resolve(std::string path, Destination& target) {
  for (int link = 0; link <= kMostLinks; ++link) {
    target.path = path;
    if (Calls().lstat(path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) return CodeFor(errno);
      target.exists = false;
      return 0;
    }
    target.exists = true;
    if (!S_ISLNK(target.status.st_mode)) return 0;
    char linked[PATH_MAX];
    const ssize_t length = Calls().readlink(path.c_str(), linked, sizeof linked);
    if (length <= 0) return CodeFor(length < 0 ? errno : ENOENT);
    if (static_cast<std::size_t>(length) == sizeof linked) return CodeFor(ENAMETOOLONG);
    std::string next(linked, static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
  }
  return CodeFor(ELOOP);
}

bool CannotCreateBeside(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

int SyncDirectory(const std::string& directory) {
  const int fd = Calls().open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return CodeFor(errno);
  // Some file systems cannot sync a directory at all; the rename stands.
  const int code = Calls().fsync(fd) != 0 && errno != EINVAL ? CodeFor(errno) : 0;
  Calls().close(fd);
  return code;
}

}  // namespace

FileWriter::~FileWriter() {
  if (fd_ >= 0) Calls().close(fd_);
  if (!temporary_.empty()) Calls().unlink(temporary_.c_str());
}

int FileWriter::Open(const std::string& path) {
  if (path.empty()) return failure::kBadFileName;
  // A name ending in a slash can only name a directory.
  if (path.back() == '/') return failure::kPathFileAccess;
  Destination target;
  if (int code = Resolve(path, target)) return code;
  path_ = target.path;
  // Devices, FIFOs and directories are refused without being opened, and no
  // temporary file is ever made beside them.
  if (target.exists && !S_ISREG(target.status.st_mode)) return failure::kPathFileAccess;
  // A write-protected file stays protected, as a plain overwrite would find it.
  if (target.exists && Calls().canWrite(path_.c_str()) != 0) return CodeFor(errno);
  // Every name of a file with several links must see the new games.
  if (target.exists && target.status.st_nlink > 1) return OpenInPlace();
  const mode_t mode = target.exists ? (target.status.st_mode & 0777) : CreationMode();
  std::string name = DirectoryOf(path_) + "/.tirvo-save-XXXXXX";
  fd_ = Calls().mkstemp(name.data());
  if (fd_ < 0) {
    if (target.exists && CannotCreateBeside(errno)) return OpenInPlace();
    return CodeFor(errno);
  }
  temporary_ = name;
  if (Calls().fchmod(fd_, mode) != 0) return CodeFor(errno);
  // The file keeps its owner and group where this process may give them.
  if (target.exists) Calls().fchown(fd_, target.status.st_uid, target.status.st_gid);
  return 0;
}

// A writable file in a directory where nothing can be created: the old data
// cannot be kept, so it is overwritten where it stands.
int FileWriter::OpenInPlace() {
  fd_ = Calls().open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd_ < 0) return CodeFor(errno);
  struct stat status {};
  if (Calls().fstat(fd_, &status) != 0) return CodeFor(errno);
  if (!S_ISREG(status.st_mode)) return failure::kPathFileAccess;
  if (Calls().ftruncate(fd_, 0) != 0) return CodeFor(errno);
  return 0;
}

int FileWriter::Write(std::string_view bytes) {
  buffer_.append(bytes);
  uncommitted_ = true;
  return buffer_.size() >= kBufferSize ? Flush() : 0;
}

int FileWriter::Flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t written = Calls().write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return CodeFor(errno);
    if (written == 0) return CodeFor(EIO);  // a write that makes no progress would loop forever
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
  return 0;
}

int FileWriter::Commit() {
  if (int code = Flush()) return code;
  if (Calls().fsync(fd_) != 0) return CodeFor(errno);
  if (!temporary_.empty()) {
    if (Calls().rename(temporary_.c_str(), path_.c_str()) != 0) return CodeFor(errno);
    temporary_.clear();
    if (int code = SyncDirectory(DirectoryOf(path_))) return code;
  }
  uncommitted_ = false;
  return 0;
}

int FileWriter::Close() {
  if (fd_ < 0) return 0;
  if (uncommitted_) {
    if (int code = Commit()) return code;
  }
  const int fd = fd_;
  fd_ = -1;
  return Calls().close(fd) != 0 ? CodeFor(errno) : 0;
}

}  // namespace platform
