// SPDX-License-Identifier: MIT
#pragma once
// A directory of one's own under the system's temporary directory, removed
// with everything in it at the end of its scope.

#include <filesystem>
#include <string_view>

namespace testing_support {

class TemporaryDirectory {
 public:
  // The name starts with `prefix`, so that a left-over one tells who made it.
  explicit TemporaryDirectory(std::string_view prefix = "tirvo-test");
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
