// SPDX-License-Identifier: MIT
#include "console/pc_services.h"

namespace console {

// Hands each request to the PC: the soft key to its keyboard, the other two to its host.
void LoadSoftKey(const std::string& text) {
  platform::ThePc().keyboard.LoadSoftKey(text);
}

bool KeyboardPresent() {
  return platform::ThePc().host.HasKeyboard();
}

TimeOfDay TimeOfDayNow() {
  return platform::ThePc().host.Now();
}

}  // namespace console
