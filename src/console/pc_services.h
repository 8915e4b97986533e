#pragma once
// What the dialogues take from the PC besides the screen and the key waits.

#include <string>

#include "platform/pc/host.h"

namespace console {

// Loads the F10 soft key with the start of `text`.
void LoadSoftKey(const std::string& text);
// A step boundary inside a long read: a break key unwinds, other keys are kept.
void CheckForBreak();
// The time of day, read without a step boundary.
platform::TimeOfDay TimeOfDayNow();

}  // namespace console
