#pragma once
// Reading the open saved file: its heading, then its games.

#include <optional>
#include <string>

namespace check {

// The heading into GameSetup.highest and GameSetup.pickCount.
void ReadHeading();
// The next game of the input channel, past lines that hold none; nothing at
// the end of the file.
std::optional<std::string> NextGame();

}  // namespace check
