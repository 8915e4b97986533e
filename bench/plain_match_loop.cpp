// SPDX-License-Identifier: MIT
#include "plain_match_loop.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace bench {

namespace {

// CountMatches reads up to kBlock bytes behind an unfinished line of at most kLongestLine, and its
// buffer is the sum of the two.
constexpr std::size_t kBlock = 1 << 16;
constexpr std::size_t kLongestLine = 4096;

// The texts to search for, with their lengths kept beside them because memmem takes lengths and
// not terminated strings.
struct Needles {
  char text[22][64];
  std::size_t length[22];
  int count;
};

Needles MakeNeedles(const std::vector<std::string>& winning) {
  Needles needles{};
  // A number typed twice takes two places and so counts twice. "7" becomes " 7 " with length 3,
  // which is not found in " 17 71 ".
  for (const std::string& number : winning) {
    if (needles.count == 22 || number.size() + 2 > sizeof needles.text[0]) {
      throw std::runtime_error("too many or too long winning numbers");
    }
    std::snprintf(needles.text[needles.count], sizeof needles.text[0], " %s ", number.c_str());
    needles.length[needles.count] = number.size() + 2;
    ++needles.count;
  }
  return needles;
}

// The game of one line (without its line end) with a blank either side, or
// 0 when the line holds no double quote.
std::size_t PaddedGame(const char* line, std::size_t length, char* padded) {
  const char* open = static_cast<const char*>(std::memchr(line, '"', length));
  if (open == nullptr) return 0;
  const char* start = open + 1;
  const std::size_t rest = length - static_cast<std::size_t>(start - line);
  const char* end = static_cast<const char*>(std::memchr(start, '"', rest));
  // Without a closing quote the game runs to the end of the line.
  if (end == nullptr) end = line + length;
  const std::size_t size = static_cast<std::size_t>(end - start);
  padded[0] = ' ';
  std::memcpy(padded + 1, start, size);
  padded[size + 1] = ' ';
  return size + 2;
}

// Adds at most one for each needle, however often it stands in the game.
int CountIn(const char* game, std::size_t size, const Needles& needles) {
  int matches = 0;
  for (int j = 0; j < needles.count; ++j) {
    if (memmem(game, size, needles.text[j], needles.length[j]) != nullptr) ++matches;
  }
  return matches;
}

}  // namespace

PlainCounts CountMatches(const char* path, const std::vector<std::string>& winning,
                         bool keepPerGame) {
  const Needles needles = MakeNeedles(winning);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) throw std::runtime_error(std::string("cannot read ") + path);
  PlainCounts counts;
  // Both buffers are static and shared by all calls, so two calls must not run at the same time.
  static char block[kBlock + kLongestLine];
  static char padded[kLongestLine + 2];
  std::size_t kept = 0;  // the unfinished line carried over from the last block
  bool heading = true;
  for (;;) {
    const std::size_t got = std::fread(block + kept, 1, kBlock, file);
    std::size_t filled = kept + got;
    if (got == 0 && kept > 0) block[filled++] = '\n';  // a last line without its end
    if (filled == 0) break;
    std::size_t at = 0;
    for (;;) {
      char* newline = static_cast<char*>(std::memchr(block + at, '\n', filled - at));
      if (newline == nullptr) break;
      std::size_t length = static_cast<std::size_t>(newline - (block + at));
      if (length > 0 && block[at + length - 1] == '\r') --length;
      // The first line is the heading and is never counted, even if it holds quotes.
      if (heading) {
        heading = false;
      } else if (length < kLongestLine) {
        const std::size_t size = PaddedGame(block + at, length, padded);
        if (size > 0) {
          const int matches = CountIn(padded, size, needles);
          ++counts.games;
          counts.matches += matches;
          if (keepPerGame) counts.perGame.push_back(matches);
        }
      }
      // Steps over the line end as well: for "ab\r\n" the length is 2 without the carriage return,
      // and the next line starts 4 bytes on.
      at += length + (block[at + length] == '\r' ? 2 : 1);
    }
    kept = filled - at;
    // This bound keeps the next read, and the line end added to a last line, within the buffer.
    if (kept > kLongestLine) {
      std::fclose(file);
      throw std::runtime_error("a line longer than the plain loop reads");
    }
    // Source and target can overlap, which memmove allows and memcpy does not.
    std::memmove(block, block + at, kept);
    if (got == 0) break;
  }
  std::fclose(file);
  return counts;
}

}  // namespace bench
