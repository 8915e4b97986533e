#include "console/pc_services.h"

#include "platform/pc/pc.h"

namespace console {

void LoadSoftKey(const std::string& text) {
  platform::ThePc().keyboard.LoadSoftKey(text);
}

void CheckForBreak() {
  platform::ThePc().keyboard.CheckForBreak();
}

platform::TimeOfDay TimeOfDayNow() {
  return platform::ThePc().host.Now();
}

}  // namespace console
