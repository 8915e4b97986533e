#pragma once
// What the view and the check share: the opening of the saved file, the
// reading of its games, the winning numbers' lines and the match listing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace check {

inline constexpr std::string_view kCheckingFor = "Checking for winners in ";
// The check's line "Checking for winners in <name>" must fit on a row.
inline constexpr std::size_t kLongestCheckedName = 80 - kCheckingFor.size();
inline constexpr std::size_t kAnyName = std::string::npos;

// The file-name dialogue: asks until a file opens on the input channel. A
// name longer than `longestName` is refused as a missing file; Enter alone
// goes back to the menu.
void OpenSavedFile(std::size_t longestName);
// The view's repeat: the name dialogue with RunState.fileName already given,
// so a file that went away meanwhile is asked for again.
void ReopenSavedFile();

// The heading into GameSetup.highest and GameSetup.pickCount.
void ReadHeading();
// The next game of the input channel, past lines that hold none; nothing at
// the end of the file.
std::optional<std::string> NextGame();

std::string NumbersLine1();
std::string NumbersLine2();
// Each of the first ten winning numbers with Enter, then one more Enter.
std::string F10Text();

// The match listing of every saved game against the winning numbers.
void CheckForWinners();

}  // namespace check
