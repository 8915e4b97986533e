#pragma once
// The system calls that the channels make, gathered in one table so that a
// test can make any of them fail with a chosen errno.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* bytes, std::size_t count);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* status);
  int (*lstat)(const char* path, struct stat* status);
  ssize_t (*readlink)(const char* path, char* target, std::size_t size);
  // mkostemp with O_CLOEXEC: `pathTemplate` ends in XXXXXX.
  int (*mkstemp)(char* pathTemplate);
  int (*fchmod)(int fd, mode_t mode);
  int (*ftruncate)(int fd, off_t length);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  // Whether this process may write to `path` (faccessat with AT_EACCESS).
  int (*canWrite)(const char* path);
  int (*fchown)(int fd, uid_t owner, gid_t group);
};

// The table in use: the real calls unless a test replaced some.
SystemCalls& TheSystemCalls();

// Puts the table back as it was when it goes out of scope.
class ScopedSystemCalls {
 public:
  ScopedSystemCalls() : saved_(TheSystemCalls()) {}
  ~ScopedSystemCalls() { TheSystemCalls() = saved_; }
  ScopedSystemCalls(const ScopedSystemCalls&) = delete;
  ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

  SystemCalls& Calls() { return TheSystemCalls(); }

 private:
  SystemCalls saved_;
};

}  // namespace platform
