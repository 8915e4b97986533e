// SPDX-License-Identifier: MIT
#pragma once
// What the dialogues take from the PC besides the entries and the key waits:
// the screen's width, its frame glyphs, text in code page 437, the clocks,
// delays, the F10 key and whether anybody is at the keyboard.

#include <string>

#include "platform/files/system_name.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/pc/text_screen.h"

namespace console {

inline constexpr int kScreenColumns = platform::TextScreen::kColumns;
namespace box = platform::cp437::box;

// Text from outside the program (UTF-8) in code page 437, and back.
using platform::cp437::FromUtf8;
using platform::cp437::ToUtf8;
// A file name from outside the program in code page 437, and back, in the
// encoding the system's names have.
using platform::FromSystemName;
using platform::SystemNameBytes;

using platform::Delay;
using platform::ReadClock;
using platform::ReadSteadyClock;
using platform::TimeOfDay;

// Loads the F10 soft key with the start of `text`.
void LoadSoftKey(const std::string& text);
// False in a run with nobody at a keyboard.
bool KeyboardPresent();
// The time of day, read without a step boundary.
TimeOfDay TimeOfDayNow();

}  // namespace console
