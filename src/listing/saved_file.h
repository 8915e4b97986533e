// SPDX-License-Identifier: MIT
#pragma once
// The saved numbers file: one heading line with the game's highest number
// and its numbers per game, then one quoted line per game, every line ended
// by carriage return and line feed.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "setup/game_field.h"

namespace listing {

inline constexpr char kDefaultFileName[] = "TIRVO.DTA";
// Ten game fields: the longest game a file can give back.
inline constexpr std::size_t kLongestGame = 10 * setup::kGameFieldWidth;

// The heading in print zones of 14 columns: the second number starts in
// column 15.
std::string HeadingLine(float highest, float pickCount);
// A game's text between double quotes.
std::string GameLine(const std::string& game);

// Reading back, forgiving of files this program did not write.
struct Heading {
  float highest = 0;
  float pickCount = 0;
};
// The first two blank-separated words of the heading; a word that is missing
// or not a number reads as 0.
Heading ReadHeadingLine(std::string_view line);
// The text after a line's first double quote, up to the next one or the
// line's end, cut to kLongestGame characters; nothing for a line without a
// double quote (an empty line included). A view into `line`. Here in the
// header, since a listing asks it for every line: its answer then needs no
// round trip through memory.
inline std::optional<std::string_view> GameOfLine(std::string_view line) {
  const std::size_t open = !line.empty() && line.front() == '"' ? 0 : line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(open + 1);
  return rest.substr(0, std::min(rest.find('"'), kLongestGame));
}

}  // namespace listing
