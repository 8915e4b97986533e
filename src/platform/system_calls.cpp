/*
 * Gathers the file system calls into one process-wide table whose entries pass their arguments
 * straight on, leaving results and errno as the system call set them.
 */
#include "platform/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

// The reference is not const: a change made through it is seen by every later caller.
SystemCalls& TheSystemCalls() {
  // Built once, on the first call. Entries are matched by position, so swapping two of the same
  // signature, such as fsync and close, would still compile.
  static SystemCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, void* bytes, std::size_t count) { return ::read(fd, bytes, count); },
      [](int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](int fd, struct stat* status) { return ::fstat(fd, status); },
      [](const char* path, struct stat* status) { return ::lstat(path, status); },
      [](const char* path, char* target, std::size_t size) {
        // No terminating null is written, and a longer target is cut silently: "/a/bcd" with size
        // 4 returns 4 and leaves "/a/b".
        return ::readlink(path, target, size);
      },
      [](char* pathTemplate) { return ::mkostemp(pathTemplate, O_CLOEXEC); },
      [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
      [](int fd, off_t length) { return ::ftruncate(fd, length); },
      [](const char* from, const char* to) { return ::rename(from, to); },
      [](const char* path) { return ::unlink(path); },
      [](const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); },
      [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
  };
  return calls;
}

}  // namespace platform
