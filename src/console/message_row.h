// SPDX-License-Identifier: MIT
#pragma once
// The bottom row, where menus and hints stand.

#include <string_view>

#include "platform/pc/text_screen.h"

namespace console {

inline constexpr int kMessageRow = platform::TextScreen::kRows;

// The text centred on the message row, blanks to column 79, no line end.
void ShowMessageRow(std::string_view text);

}  // namespace console
