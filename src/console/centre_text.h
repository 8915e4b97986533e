// SPDX-License-Identifier: MIT
#pragma once
// Placing text on a row: centred, shortened to fit, or blanks to the row's end.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/text_screen.h"

namespace console {

// The text after floor((80 - length) / 2) blanks. Longer than a row, it is
// the text alone, written from column 1 and wrapped as the console wraps.
std::string CentreText(std::string_view text);
// CentreText of pieces joined, put together in a row of its own: a listing
// writes each of its lines without a string made for it.
class CentredLine {
 public:
  // A view into this line, valid until the next call.
  std::string_view Of(std::initializer_list<std::string_view> pieces);

 private:
  std::array<char, platform::TextScreen::kColumns> row_;
  std::string longer_;  // pieces longer than a row, joined to be written alone
};
// The text whole if it has at most `room` characters; otherwise "..." and
// its last characters, so that a name keeps its end (its file's own name).
std::string ShortenedFromLeft(std::string_view text, std::size_t room);
// The same as the two pieces it joins, the ellipsis (or nothing) and what
// is kept of the text, for a message that must be put together in place.
struct ShortenedPieces {
  std::string_view ellipsis;
  std::string_view kept;
};
ShortenedPieces PiecesShortenedFromLeft(std::string_view text, std::size_t room);
// The text whole if it has at most `room` characters; otherwise its first
// characters and "...", for a message whose beginning says the most.
std::string ShortenedFromRight(std::string_view text, std::size_t room);
// The text in rows of at most `width` characters, each broken at its last
// blank that fits (the blank is dropped), or at `width` inside a longer word.
std::vector<std::string> WrappedAtBlanks(std::string_view text, std::size_t width);
// Blanks from the cursor's column through column 79.
std::string_view BlankToLineEnd();

}  // namespace console
