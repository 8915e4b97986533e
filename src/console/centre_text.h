#pragma once
// Placing text on a row: centred, or blanks to the row's end.

#include <string>
#include <string_view>

namespace console {

// The text after floor((80 - length) / 2) blanks; failure 5 past 80 characters.
std::string CentreText(std::string_view text);
// Blanks from the cursor's column through column 79.
std::string BlankToLineEnd();

}  // namespace console
