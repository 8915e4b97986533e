// SPDX-License-Identifier: MIT
#pragma once
// The system calls that the channels and the spooler make, gathered in one
// table so that a test can make any of them fail with a chosen errno.

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int directory, const char* name, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* bytes, std::size_t count);
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  ssize_t (*pwrite)(int fd, const void* bytes, std::size_t count, off_t offset);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* status);
  int (*fstatat)(int directory, const char* name, struct stat* status, int flags);
  int (*fstatfs)(int fd, struct statfs* status);
  ssize_t (*readlinkat)(int directory, const char* name, char* target, std::size_t size);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*ftruncate)(int fd, off_t length);
  // fallocate with mode 0: reserves the blocks, or fails as a write would.
  int (*fallocate)(int fd, off_t offset, off_t length);
  int (*flock)(int fd, int operation);
  int (*linkat)(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
  int (*renameat)(int fromDirectory, const char* from, int toDirectory, const char* to);
  int (*unlinkat)(int directory, const char* name, int flags);
  ssize_t (*flistxattr)(int fd, char* names, std::size_t size);
  ssize_t (*fgetxattr)(int fd, const char* name, void* value, std::size_t size);
  int (*fsetxattr)(int fd, const char* name, const void* value, std::size_t size, int flags);
  int (*fremovexattr)(int fd, const char* name);
  int (*access)(const char* path, int mode);
  ssize_t (*getrandom)(void* bytes, std::size_t count, unsigned int flags);
  // A descriptor that turns readable when the process has ended.
  int (*pidfd_open)(pid_t pid, unsigned int flags);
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
