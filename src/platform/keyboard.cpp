#include "platform/keyboard.h"

#include <utility>

#include "platform/failure.h"

namespace platform {

std::string keys::Extended(unsigned char scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

bool keys::IsExtended(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

std::string Keyboard::Take(bool wait) {
  if (!kept_.empty()) return std::exchange(kept_, {});
  return FromHost(wait);
}

void Keyboard::CheckForBreak() {
  if (kept_.empty()) kept_ = FromHost(false);
}

std::string Keyboard::FromHost(bool wait) {
  host_.Present(screen_, wait);
  for (;;) {
    HostEvent event = host_.NextEvent(wait);
    switch (event.kind) {
      case HostEvent::Kind::none:
        return {};
      case HostEvent::Kind::breakKey:
        typing_.clear();
        throw BreakSignal{};
      case HostEvent::Kind::terminate:
        throw ProgramExit{{}, event.signal};
      case HostEvent::Kind::key:
        if (event.key.size() == 1 && event.key[0] == keys::kCtrlC) {
          typing_.clear();
          throw BreakSignal{};
        }
        if (!event.key.empty()) return event.key;
        break;
    }
  }
}

std::string Keyboard::Poll() { return Take(false); }

std::string Keyboard::Wait() { return Take(true); }

std::string Keyboard::WaitForEntry() {
  if (typing_.empty()) {
    std::string key = Wait();
    if (key != keys::Extended(keys::kScanF10) || softKey_.empty()) return key;
    typing_ = softKey_;
  }
  std::string key(1, typing_.front());
  typing_.erase(0, 1);
  return key;
}

void Keyboard::LoadSoftKey(const std::string& text) { softKey_ = text.substr(0, kSoftKeyLength); }

}  // namespace platform
