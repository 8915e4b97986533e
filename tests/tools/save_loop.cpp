// SPDX-License-Identifier: MIT
// Saves numbered contents to one file again and again, until killed or
// `count` saves are done: argv = file, count, "named" to do without unnamed
// new files. Each content ends in a line naming its save, so a reader can
// tell a whole file from a cut one.

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/file_writer.h"
#include "platform/files/system_calls.h"

namespace {

int WithoutUnnamedFiles(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) return errno = EOPNOTSUPP, -1;
  return ::openat(directory, name, flags, mode);
}

std::string ContentOf(long save) {
  std::string content;
  for (int line = 0; line < 200; ++line) content += "game " + std::to_string(line) + "\r\n";
  return content + "end of save " + std::to_string(save) + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const long count = std::atol(argv[2]);
  if (argc > 3 && std::string(argv[3]) == "named") {
    platform::TheSystemCalls().openat = WithoutUnnamedFiles;
  }
  for (long save = 0; save < count; ++save) {
    platform::FileWriter writer;
    platform::FailureCode code = writer.Open(argv[1]).code;
    if (!code) code = writer.Write(ContentOf(save));
    if (!code) code = writer.Close();
    if (code) {
      std::fprintf(stderr, "save %ld failed: %d\n", save, code.Number());
      return 1;
    }
  }
  return 0;
}
