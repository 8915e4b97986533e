// SPDX-License-Identifier: MIT
#include "platform/files/system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#if TIRVO_HAVE_PIDFD_OPEN
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}
#else
#include <sys/syscall.h>

#include <cerrno>
#endif

#include <cstdio>

namespace platform {

namespace {

#if TIRVO_HAVE_PIDFD_OPEN
// Forwards each system call through one process-wide table of function pointers, passing
// arguments, results and errno through unchanged. TheSystemCalls builds the table on its first
// call and hands out a reference that can be written to, so an entry replaced there takes effect
// for every later call made through it, until ScopedSystemCalls puts its saved copy back. The call
// behind the pidfd entry is chosen at compile time.
int OpenPidfd(pid_t pid, unsigned int flags) {
  return ::pidfd_open(pid, flags);
}
#else
// A C library older than the wrapper: the system call itself, or ENOSYS where
// even its number is unknown, as from a kernel without it.
int OpenPidfd(pid_t pid, unsigned int flags) {
#ifdef SYS_pidfd_open
  // syscall returns a long and sets errno itself; a descriptor or -1 fits an int.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, flags));
#else
  static_cast<void>(pid);
  static_cast<void>(flags);
  // Set by hand because no call is made here, and a caller reading errno after -1 would otherwise
  // see an older error.
  errno = ENOSYS;
  return -1;
#endif
}
#endif

}  // namespace

// The initializer goes by position, so the lambdas must stay in the order of the members of
// SystemCalls. The compiler would not notice fsync and close changing places, as their types are
// the same. The lambdas must capture nothing, or they would not convert to function pointers.
SystemCalls& TheSystemCalls() {
  // Each call has the system call's own parameters in the system's order.
  // NOLINTBEGIN(bugprone-easily-swappable-parameters)
  static SystemCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int directory, const char* name, int flags, mode_t mode) {
        // The mode counts only when the flags can create a file; other callers pass 0, as WalkPath
        // does.
        return ::openat(directory, name, flags, mode);
      },
      [](int fd, void* bytes, std::size_t count) { return ::read(fd, bytes, count); },
      [](int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); },
      [](int fd, const void* bytes, std::size_t count, off_t offset) {
        // Writes at the given offset without moving the descriptor's own. Like write, it may store
        // fewer bytes than asked, and continuing is left to the caller.
        return ::pwrite(fd, bytes, count, offset);
      },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int fd, struct stat* status) { return ::fstat(fd, status); },
      [](int directory, const char* name, struct stat* status, int flags) {
        return ::fstatat(directory, name, status, flags);
      },
      [](int fd, struct statfs* status) { return ::fstatfs(fd, status); },
      [](int directory, const char* name, char* target, std::size_t size) {
        // The result is a length, and no null is added after the target.
        return ::readlinkat(directory, name, target, size);
      },
      [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
      [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
      [](int fd, off_t length) { return ::ftruncate(fd, length); },
      [](int fd, off_t offset, off_t length) { return ::fallocate(fd, 0, offset, length); },
      [](int fd, int operation) { return ::flock(fd, operation); },
      [](int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
        // Fails with EEXIST when the new name is taken, whereas renameat below replaces an
        // existing file in one step.
        return ::linkat(fromDirectory, from, toDirectory, to, flags);
      },
      [](int fromDirectory, const char* from, int toDirectory, const char* to) {
        return ::renameat(fromDirectory, from, toDirectory, to);
      },
      [](int directory, const char* name, int flags) { return ::unlinkat(directory, name, flags); },
      [](int fd, char* names, std::size_t size) { return ::flistxattr(fd, names, size); },
      [](int fd, const char* name, void* value, std::size_t size) {
        // A size of 0 asks only how long the value is.
        return ::fgetxattr(fd, name, value, size);
      },
      [](int fd, const char* name, const void* value, std::size_t size, int flags) {
        return ::fsetxattr(fd, name, value, size, flags);
      },
      [](int fd, const char* name) { return ::fremovexattr(fd, name); },
      [](const char* path, int mode) { return ::access(path, mode); },
      [](void* bytes, std::size_t count, unsigned int flags) {
        // May deliver fewer bytes than asked, so the count returned matters as well as -1.
        return ::getrandom(bytes, count, flags);
      },
      [](pid_t pid, unsigned int flags) { return OpenPidfd(pid, flags); },
  };
  // NOLINTEND(bugprone-easily-swappable-parameters)
  return calls;
}

}  // namespace platform
