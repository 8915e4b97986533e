// SPDX-License-Identifier: MIT
#include "support/screen_block.h"

#include <cstddef>

namespace testing_support {

namespace {

// Renders screen rows as blocks of text and compares them with the block a test wrote.
// BlockMatches splits the expected literal into rows with BlockRows, has Block render the same
// number of screen rows, and compares the two as whole strings; on a difference it splits the
// rendering again to find the first row that differs. Columns count UTF-8 characters, not bytes,
// so continuation bytes have to be recognised.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The row with the character in `column` (from 1) replaced by `mark`.
std::string Marked(const std::string& row, int column, char mark) {
  // `at` counts characters while `begin` and `end` are byte offsets: in "ÉÍ»" column 2 is bytes 2
  // and 3, and both give way to the one mark.
  int at = 0;
  for (std::size_t begin = 0; begin < row.size(); ++at) {
    std::size_t end = begin + 1;
    while (end < row.size() && IsContinuationByte(row[end])) ++end;
    if (at == column - 1) return row.substr(0, begin) + mark + row.substr(end);
    begin = end;
  }
  // A column past the last character leaves the row unmarked.
  return row;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find('\n', begin)) != std::string_view::npos; begin = end + 1) {
    lines.emplace_back(text.substr(begin, end - begin));
  }
  // What follows the last break is a line too, so "a\n" gives "a" and "", and an empty text gives
  // one empty line.
  lines.emplace_back(text.substr(begin));
  return lines;
}

}  // namespace

std::vector<std::string> BlockRows(std::string_view literal) {
  std::vector<std::string> lines = Lines(literal);
  // The size checks keep at least one row, even for an empty literal.
  if (lines.size() > 1 && lines.front().empty()) lines.erase(lines.begin());
  if (lines.size() > 1 && lines.back().find_first_not_of(' ') == std::string::npos) {
    lines.pop_back();
  }
  return lines;
}

std::string Dump(const Rows& rows) {
  std::string text;
  for (const std::string& row : rows) text += "|" + row + "|\n";
  return text;
}

std::string Block(const Rows& screen, int firstRow, int count, std::optional<BlockCursor> cursor) {
  std::string block;
  for (int row = firstRow; row < firstRow + count; ++row) {
    if (row < 1 || row > static_cast<int>(screen.size())) {
      block += "(no row " + std::to_string(row) + ")\n";
      continue;
    }
    std::string text = screen[static_cast<std::size_t>(row - 1)];
    if (cursor && cursor->row == row) text = Marked(text, cursor->column, '^');
    block += text + "|\n";
  }
  return block;
}

testing::AssertionResult BlockMatches(const Rows& screen, std::optional<BlockCursor> cursor,
                                      int firstRow, std::string_view expected) {
  const std::vector<std::string> rows = BlockRows(expected);
  const int count = static_cast<int>(rows.size());
  std::string wanted;
  for (const std::string& row : rows) wanted += row + "\n";
  const std::string actual = Block(screen, firstRow, count, cursor);
  if (actual == wanted) return testing::AssertionSuccess();
  const std::vector<std::string> actualRows = Lines(actual);
  int differing = 0;
  // Block ends each row with a break, so actualRows has at least count + 1 entries and the index
  // stays in range.
  while (differing < count && actualRows[static_cast<std::size_t>(differing)] ==
                                  rows[static_cast<std::size_t>(differing)]) {
    ++differing;
  }
  return testing::AssertionFailure()
         << "rows " << firstRow << " to " << firstRow + count - 1 << " differ first at row "
         << firstRow + differing << "; expected:\n"
         << wanted << "the screen (| is the right edge, ^ the cursor), to paste:\nR\"(\n"
         << actual << ")\"";
}

}  // namespace testing_support
