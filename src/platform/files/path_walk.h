// SPDX-License-Identifier: MIT
#pragma once
// Where a name to be written leads, found one step at a time on held
// directory descriptors, so that nothing can be swapped between a check and
// its use. A symbolic link is followed only where the kernel's rule for
// protected links allows it, whatever the system's own setting: not in a
// sticky, world-writable directory unless the link belongs to this user or
// to the directory's owner.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/files/descriptor.h"
#include "platform/pc/failure.h"

namespace platform {

struct WalkedPath {
  Descriptor directory;  // O_PATH: the directory that holds the file
  std::string name;      // the file's name in that directory
  bool exists = false;
  struct stat status {};  // the file's, when it exists (never a link)
  Descriptor file;        // O_PATH: the file itself, when it exists
};

// A name whose last step is empty or "." ("x/", "x/.") can only name a
// directory, whatever stands there now.
bool NamesADirectory(std::string_view path);

// Failure 75 for what is not a regular file, a directory said to be one.
Refusal NotARegularFile(mode_t mode);

// Failure 75 for a name that NamesADirectory holds, a directory said to be
// one where a directory stands there now.
Refusal NotAFileName(const std::string& path);

// None, or the failure of the step that failed (the writing column).
Refusal WalkPath(const std::string& path, WalkedPath& walked);

}  // namespace platform
