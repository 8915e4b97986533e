// SPDX-License-Identifier: MIT
#pragma once
// The field a number takes in a game: listed, saved and compared in it.

#include <cstddef>

namespace setup {

inline constexpr std::size_t kGameFieldWidth = 4;

// A number the game field cannot hold would be listed, saved and compared
// as another number.
bool FitsAGameField(float number);

// Whether every number a draw can give for this highest number fits a game
// field. The highest number itself is only the end of the range: 12.5 draws
// 1 to 12, -12.5 draws -12 to 1.
bool DrawsFitAGameField(float highest);

}  // namespace setup
