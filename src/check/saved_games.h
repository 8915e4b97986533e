// SPDX-License-Identifier: MIT
#pragma once
// Reading the open saved file: its heading, then its games.

#include <optional>
#include <string_view>

namespace check {

// The heading into GameSetup.highest and GameSetup.pickCount; a blank
// heading is a file whose save did not finish, said before the menu returns.
void ReadHeading();
// The next game of the input channel, past lines that hold none; nothing at
// the end of the file. A view valid until the channel reads again.
std::optional<std::string_view> NextGame();

}  // namespace check
