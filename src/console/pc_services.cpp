#include "console/pc_services.h"

namespace console {

void LoadSoftKey(const std::string& text) {
  platform::ThePc().keyboard.LoadSoftKey(text);
}

TimeOfDay TimeOfDayNow() {
  return platform::ThePc().host.Now();
}

}  // namespace console
