#pragma once
// A file written for a save: the data goes to a temporary file beside the
// name and replaces the old file only once it is safely stored, so a save
// that fails never destroys the previous file of that name.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// Every operation returns the failure code of what went wrong (the writing
// column of FailureForErrno), or 0. After a failure the writer is only fit to
// be destroyed.
class FileWriter {
 public:
  FileWriter() = default;
  // Abandons: an uncommitted temporary file is removed, the old file kept.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // `path` is the operating system's name; a symbolic link is followed to
  // the file it names.
  int Open(const std::string& path);
  // Buffered: a failure may show here or at the next Commit or Close.
  int Write(std::string_view bytes);
  // Everything written so far is on disk under the name.
  int Commit();
  // Commits what is not yet committed, then closes.
  int Close();

 private:
  int Flush();
  int OpenInPlace();

  std::string path_;       // the file that ends up holding the data
  std::string temporary_;  // until the rename: the file being written
  int fd_ = -1;
  std::string buffer_;
  bool uncommitted_ = true;  // written to since the last commit (or never committed)
};

}  // namespace platform
