// SPDX-License-Identifier: MIT
#pragma once
// A file's bytes as a whole, for tests and benchmarks that write a file and
// read back what a program left.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// Every byte of the file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Makes the file hold exactly `bytes`.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace testing_support
