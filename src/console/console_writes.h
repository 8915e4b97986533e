// SPDX-License-Identifier: MIT
#pragma once
// The screen, as the dialogues write on it.

#include <string_view>

#include "platform/pc/text_screen.h"

namespace console {

using platform::Position;

inline constexpr int kYellow = 14;
inline constexpr int kBlue = 1;

platform::TextScreen& Screen();
void Print(std::string_view text);
void EndLine();
void PrintLine(std::string_view text);
// A number as the console writes one: NumberText and a trailing blank.
void PrintNumber(float value);
void Locate(int row, int column);
void Locate(platform::Position cell);
void ClearPage();
void MoveToColumn(int column);
void Beep();

}  // namespace console
