#include "setup/game_field.h"

#include "console/number_text.h"

namespace setup {

bool FitsAGameField(float number) {
  return console::NumberText(number).size() <= kGameFieldWidth;
}

}  // namespace setup
