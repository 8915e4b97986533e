// SPDX-License-Identifier: MIT
#pragma once
// Saved numbers files for the benchmarks, written in the program's own
// format: the heading line, then one quoted line per game, CRLF.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// `games` games of 10 distinct numbers from 1 to 80, the same games for the
// same count.
void WriteTenNumberGames(const std::filesystem::path& path, int games);

// The 20 winning numbers the benchmarks check those games against.
std::vector<std::string> TwentyWinningNumbers();

// The heading of 10 numbers from 1 to 80, then empty lines up to `bytes`.
void WriteEmptyLines(const std::filesystem::path& path, std::size_t bytes);

}  // namespace bench
