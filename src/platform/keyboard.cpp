/*
 * Hands out keys one at a time from three sources: the soft key's text still being typed, the keys
 * kept by a break check, and the host. Break, farewell and terminate events leave as exceptions
 * from FromHost, so callers see ordinary keys or, when not waiting, an empty string.
 */
#include "platform/keyboard.h"

#include <utility>

#include "platform/failure.h"

namespace platform {

std::string keys::Extended(unsigned char scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

bool keys::IsExtended(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

std::string Keyboard::Take(bool wait) {
  if (kept_.empty()) return FromHost(wait);
  std::string key = std::move(kept_.front());
  kept_.pop_front();
  return key;
}

void Keyboard::CheckForBreak() {
  std::string key = FromHost(false);
  // With kKeptKeys already held, a further key is dropped.
  if (!key.empty() && kept_.size() < kKeptKeys) kept_.push_back(std::move(key));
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
      case HostEvent::Kind::farewell:
        typing_.clear();
        throw FarewellRequest{};
      case HostEvent::Kind::terminate:
        throw ProgramExit{{}, event.signal};
      case HostEvent::Kind::key:
        if (event.key.size() == 1 && event.key[0] == keys::kCtrlC) {
          typing_.clear();
          throw BreakSignal{};
        }
        if (!event.key.empty()) return event.key;
        // An event with an empty key would read as "nothing pending", so the loop asks again.
        break;
    }
  }
}

std::string Keyboard::Poll() {
  typing_.clear();
  return Take(false);
}

std::string Keyboard::Wait() {
  typing_.clear();
  return Take(true);
}

std::string Keyboard::WaitForEntry() {
  if (typing_.empty()) {
    std::string key = Take(true);
    // With "LIST" loaded, F10 returns "L" now and the next three calls give "I", "S" and "T"; Poll
    // or Wait in between discards the rest.
    if (key != keys::Extended(keys::kScanF10) || softKey_.empty()) return key;
    typing_ = softKey_;
  }
  std::string key(1, typing_.front());
  typing_.erase(0, 1);
  return key;
}

void Keyboard::LoadSoftKey(const std::string& text) {
  softKey_ = text.substr(0, kSoftKeyLength);
}

}  // namespace platform
