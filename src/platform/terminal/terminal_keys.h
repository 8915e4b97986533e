// SPDX-License-Identifier: MIT
#pragma once
// The keys ncurses reads, as the program's keyboard knows them. ncurses reads
// the bytes and joins escape sequences and UTF-8 into key codes and wide
// characters; what they mean to the program is decided here, with no
// terminal needed.

#include <curses.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc/host.h"

namespace platform {

// The event for what wget_wch() read: a key code when `status` is
// KEY_CODE_YES, otherwise a wide character. None for a key the program has no
// use for; the unholdable key (keys::kScanUnholdable) for a character code
// page 437 lacks.
std::optional<HostEvent> DecodeKey(int status, wint_t key);

// Ctrl+Z, which suspends the program: with raw keys the terminal sends it as
// a byte.
bool IsSuspendKey(int status, wint_t key);

// The PC's extended key for Alt with `key` (as DecodeKey gives it): the
// letters, the digits and F1 to F10; none for any other key.
std::optional<std::string> AltKey(const std::string& key);

// What an Esc is with the event that followed it within the escape delay
// (none when nothing did): the Alt key of that key, or else the Esc and then
// the event as it is.
std::vector<HostEvent> PairWithEscape(const std::optional<HostEvent>& next);

}  // namespace platform
