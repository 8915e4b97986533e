// SPDX-License-Identifier: MIT
#pragma once
// Waiting for a key, and polling for one. Every key read is also left in
// RunState.key.

#include <string>
#include <string_view>

namespace console {

// Waits for a letter or a digit; letters come back in lower case.
std::string GetKey();
// GetKey until the key is one of `choices`; every other key is passed over
// without a sound.
std::string GetKeyAmong(std::string_view choices);
// Waits until the key, exactly as typed (no case folding, nothing passed
// over but the keys not among `choices`), is one of `choices`.
std::string GetRawKeyAmong(std::string_view choices);
// Never waits: the key pending, or the empty text.
const std::string& PollKey();

}  // namespace console
