#pragma once
// Placing text on a row: centred, shortened to fit, or blanks to the row's end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The text after floor((80 - length) / 2) blanks. Longer than a row, it is
// the text alone, written from column 1 and wrapped as the console wraps.
std::string CentreText(std::string_view text);
// The text whole if it has at most `room` characters; otherwise "..." and
// its last characters, so that a name keeps its end (its file's own name).
std::string ShortenedFromLeft(std::string_view text, std::size_t room);
// The text whole if it has at most `room` characters; otherwise its first
// characters and "...", for a message whose beginning says the most.
std::string ShortenedFromRight(std::string_view text, std::size_t room);
// The text in rows of at most `width` characters, each broken at its last
// blank that fits (the blank is dropped), or at `width` inside a longer word.
std::vector<std::string> WrappedAtBlanks(std::string_view text, std::size_t width);
// Blanks from the cursor's column through column 79.
std::string BlankToLineEnd();

}  // namespace console
