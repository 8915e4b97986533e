// SPDX-License-Identifier: MIT
#include "saved_file_maker.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "listing/saved_file.h"

namespace bench {

namespace {

// Writes input files for the benchmarks: a heading from the listing code, followed by either
// generated games or bare line ends. Both writers open the file through OpenForWriting, which puts
// the heading first. The games come from a generator with a fixed seed, so runs can be compared.
constexpr int kNumbers = 10;
constexpr int kHighest = 80;
constexpr std::size_t kChunk = 1 << 20;

// Right-aligned in four columns: 7 gives "   7" and 17 gives "  17". The leading spaces keep the
// duplicate search from finding 7 inside 17.
std::string Field(int number) {
  const std::string digits = " " + std::to_string(number);
  return std::string(4 - digits.size(), ' ') + digits;
}

std::ofstream OpenForWriting(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  file << listing::HeadingLine(kHighest, kNumbers) << "\r\n";
  return file;
}

}  // namespace

void WriteTenNumberGames(const std::filesystem::path& path, int games) {
  std::ofstream file = OpenForWriting(path);
  unsigned state = 12345;
  for (int game = 0; game < games; ++game) {
    std::string text;
    while (text.size() < 4 * kNumbers) {
      // The unsigned product wraps by definition. The high bits are used because the low bits of
      // such a generator repeat quickly.
      state = state * 1103515245u + 12345u;
      const std::string field = Field(static_cast<int>((state >> 16) % kHighest) + 1);
      if (text.find(field) == std::string::npos) text += field;
    }
    file << listing::GameLine(text) << "\r\n";
  }
}

std::vector<std::string> TwentyWinningNumbers() {
  std::vector<std::string> numbers;
  for (int n = 1; n <= 20; ++n) numbers.push_back(std::to_string(n * 4 - 1));
  return numbers;
}

void WriteEmptyLines(const std::filesystem::path& path, std::size_t bytes) {
  std::ofstream file = OpenForWriting(path);
  std::string chunk;
  for (std::size_t i = 0; i < kChunk / 2; ++i) chunk += "\r\n";
  for (std::size_t written = 0; written < bytes; written += chunk.size()) {
    // The last piece is cut to fit: 1,500,000 bytes are written as 1,048,576 and then 451,424. The
    // heading is not counted in `bytes`.
    file.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
  }
}

}  // namespace bench
