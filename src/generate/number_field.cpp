// SPDX-License-Identifier: MIT
#include "generate/number_field.h"

#include <string>

#include "console/number_text.h"
#include "console/run_state.h"
#include "setup/game_field.h"

namespace generate {

void SetNumberField(float number) {
  using setup::kGameFieldWidth;
  const std::string text = console::NumberText(number);
  // The field always comes out kGameFieldWidth characters long: longer text loses its end, shorter
  // text gets blanks in front. At a width of 4, two characters get two blanks.
  console::RunState.numberField = text.size() >= kGameFieldWidth
                                      ? text.substr(0, kGameFieldWidth)
                                      : std::string(kGameFieldWidth - text.size(), ' ') + text;
}

}  // namespace generate
