#pragma once
// The field a number takes in a game: listed, saved and compared in it.

#include <cstddef>

namespace setup {

inline constexpr std::size_t kGameFieldWidth = 4;

// A number the game field cannot hold would be listed, saved and compared
// as another number.
bool FitsAGameField(float number);

}  // namespace setup
