#pragma once
// The match listing of every saved game against the winning numbers.

#include <cstddef>
#include <string_view>

#include "platform/text_screen.h"

namespace check {

inline constexpr std::string_view kCheckingFor = "Checking for winners in ";
// The check's line "Checking for winners in <name>" must fit on a row.
inline constexpr std::size_t kLongestCheckedName =
    platform::TextScreen::kColumns - kCheckingFor.size();

void CheckForWinners();

}  // namespace check
