// SPDX-License-Identifier: MIT
#include "console/get_key.h"

#include "console/run_state.h"
#include "platform/pc/pc.h"

namespace console {

// Narrows what the keyboard delivers to the keys a dialogue can use. GetKey sets RunState.key only
// to a key it accepts, while GetRawKeyAmong and PollKey store whatever arrives. GetKeyAmong builds
// on GetKey, so its choices must be digits or lower-case letters.
std::string GetKey() {
  for (;;) {
    std::string key = platform::ThePc().keyboard.Wait();
    const int c = static_cast<unsigned char>(key[0]);
    if (c >= '0' && c <= '9') return RunState.key = key;
    // Six signs, among them [ and _, lie between Z and a and are passed over too.
    if (c < 'A' || c > 'z' || (c > 'Z' && c < 'a')) continue;
    if (c <= 'Z') key[0] = static_cast<char>(c + ('a' - 'A'));
    return RunState.key = key;
  }
}

std::string GetKeyAmong(std::string_view choices) {
  for (;;) {
    std::string key = GetKey();
    if (choices.find(key[0]) != std::string_view::npos) return key;
  }
}

std::string GetRawKeyAmong(std::string_view choices) {
  for (;;) {
    RunState.key = platform::ThePc().keyboard.Wait();
    if (RunState.key.size() == 1 && choices.find(RunState.key[0]) != std::string_view::npos) {
      return RunState.key;
    }
  }
}

const std::string& PollKey() {
  return RunState.key = platform::ThePc().keyboard.Poll();
}

}  // namespace console
