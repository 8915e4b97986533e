// SPDX-License-Identifier: MIT
#include "setup/game_field.h"

#include <cmath>

#include "console/number_text.h"
#include "game/stored.h"

namespace setup {

bool FitsAGameField(float number) {
  return console::NumberText(number).size() <= kGameFieldWidth;
}

bool DrawsFitAGameField(float highest) {
  // A draw rounds a uniform point between the lowest number (0 or 1) and
  // the highest, and never reaches the far end of that span: the farthest
  // number drawn is the whole number nearest to the highest, a half going
  // back toward the lowest. The lowest itself always fits.
  const double half = game::Stored(static_cast<double>(highest) + 0.5);
  const double farthest = highest > 1 ? game::Stored(std::ceil(half) - 1) : std::floor(half);
  return FitsAGameField(static_cast<float>(farthest));
}

}  // namespace setup
