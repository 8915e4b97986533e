// SPDX-License-Identifier: MIT
#include "console/centre_text.h"

#include <algorithm>

#include "console/console_writes.h"

namespace console {

namespace {

// Fits text to a row by padding, cutting or breaking it, and leaves the writing to the caller.
// Both cuts from the left share one split into views, which ShortenedFromLeft joins into a string.
// Only BlankToLineEnd asks the screen for anything, the cursor's column.
constexpr std::string_view kEllipsis = "...";

}  // namespace

std::string CentreText(std::string_view text) {
  if (text.size() > platform::TextScreen::kColumns) return std::string(text);
  const int blanks = (platform::TextScreen::kColumns - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

std::string_view CentredLine::Of(std::initializer_list<std::string_view> pieces) {
  std::size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  // The copies below have no bound of their own, so pieces that would overrun row_ are joined in
  // longer_ instead.
  if (length > row_.size()) {
    longer_.clear();
    for (std::string_view piece : pieces) longer_.append(piece);
    return longer_;
  }
  // A line of 75 characters gets (80 - 75) / 2 = 2 blanks; the view ends with the text, not with
  // the row.
  const std::size_t blanks = (row_.size() - length) / 2;
  char* at = std::fill_n(row_.data(), blanks, ' ');
  for (std::string_view piece : pieces) at = std::copy(piece.begin(), piece.end(), at);
  return {row_.data(), blanks + length};
}

ShortenedPieces PiecesShortenedFromLeft(std::string_view text, std::size_t room) {
  if (text.size() <= room) return {{}, text};
  // Tested first because room - 3 would wrap around for a smaller room; room 2 gives ".." and
  // keeps nothing.
  if (room <= kEllipsis.size()) return {kEllipsis.substr(0, room), {}};
  // "report.txt" in room 8 keeps its last 8 - 3 = 5 characters: "...t.txt".
  return {kEllipsis, text.substr(text.size() - (room - kEllipsis.size()))};
}

std::string ShortenedFromLeft(std::string_view text, std::size_t room) {
  const ShortenedPieces pieces = PiecesShortenedFromLeft(text, room);
  return std::string(pieces.ellipsis) + std::string(pieces.kept);
}

std::string ShortenedFromRight(std::string_view text, std::size_t room) {
  if (text.size() <= room) return std::string(text);
  if (room <= kEllipsis.size()) return std::string(kEllipsis.substr(0, room));
  return std::string(text.substr(0, room - kEllipsis.size())) + std::string(kEllipsis);
}

std::vector<std::string> WrappedAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> rows;
  while (text.size() > width && width > 0) {
    // The search starts one past the row's last character, so a word that exactly fills the row
    // stays whole.
    const std::size_t blank = text.rfind(' ', width);
    // A break at a leading blank would add an empty row, so the row is cut at the full width
    // instead.
    const std::size_t end = blank == std::string_view::npos || blank == 0 ? width : blank;
    rows.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  rows.emplace_back(text);
  return rows;
}

std::string_view BlankToLineEnd() {
  static constexpr std::string_view kBlankRow =
      "                                                                                ";
  static_assert(kBlankRow.size() == platform::TextScreen::kColumns);
  // From column 1 this is 80 - 1 = 79 blanks, so the row's last cell is not written.
  return kBlankRow.substr(
      0, static_cast<std::size_t>(platform::TextScreen::kColumns - Screen().Column()));
}

}  // namespace console
