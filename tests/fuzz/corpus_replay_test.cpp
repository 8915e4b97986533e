// SPDX-License-Identifier: MIT
// Where the fuzzer's runtime is missing, the fuzz target still runs: every
// input of its seed corpus once, as a plain test.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(SavedFileFuzzCorpus, EveryInputKeepsTheProperties) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TIRVO_FUZZ_CORPUS)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no corpus in " << TIRVO_FUZZ_CORPUS;
}

}  // namespace
