// SPDX-License-Identifier: MIT
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Stream buffer iterators skip no white space, and binary mode leaves line ends alone. A file
  // that fails to open yields no characters.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_support
