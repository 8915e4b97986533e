/*
 * Holds text pages as flat arrays of coloured cells; printing, clearing and scrolling change the
 * written page, which need not be the one shown. Printing in the last column leaves the cursor
 * there and sets pending_, and the wrap waits for the next character. Rows and columns count from
 * 1, pages from 0.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/failure.h"

namespace platform {

namespace {
std::size_t Index(int row, int column) {
  return static_cast<std::size_t>((row - 1) * TextScreen::kColumns + (column - 1));
}
}  // namespace

// A count of zero or less still makes one page.
TextScreen::TextScreen(int pageCount) : pages_(static_cast<std::size_t>(std::max(pageCount, 1))) {}

void TextScreen::SetPages(int written, int shown) {
  if (written < 0 || written >= PageCount() || shown < 0 || shown >= PageCount()) {
    Raise(failure::kIllegalFunctionCall);
  }
  written_ = written;
  shown_ = shown;
  Changed();
}

void TextScreen::SetColours(int foreground, int background) {
  // Background in the high four bits, foreground in the low: foreground 7 on background 1 gives
  // 0x17.
  colour_ = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void TextScreen::Clear() {
  Written().fill(Cell{' ', colour_});
  cursor_ = {1, 1};
  pending_ = false;
  Changed();
}

void TextScreen::Locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    Raise(failure::kIllegalFunctionCall);
  }
  cursor_ = {row, column};
  pending_ = false;
  Changed();
}

// Leaves the cursor as if `cell` had just been printed; Locate() clears pending_, so it is set
// afterwards.
void TextScreen::PlaceAfter(Position cell) {
  Locate(cell.row, cell.column);
  if (cell.column == kColumns) {
    pending_ = true;
  } else {
    ++cursor_.column;
  }
}

void TextScreen::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  Changed();
}

Cell& TextScreen::CellAt(int row, int column) {
  return Written()[Index(row, column)];
}

const Cell& TextScreen::At(int page, int row, int column) const {
  return pages_.at(static_cast<std::size_t>(page))[Index(row, column)];
}

std::string TextScreen::RowText(int page, int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(At(page, row, column).character);
  }
  return text;
}

void TextScreen::ScrollUp(int lastRow) {
  ++scrolls_;
  Page& page = Written();
  auto first = page.begin();
  // Copying forward is sound on the overlap, since the target starts before the source; rows below
  // lastRow stay put.
  std::copy(first + kColumns, first + lastRow * kColumns, first);
  std::fill(first + (lastRow - 1) * kColumns, first + lastRow * kColumns, Cell{' ', colour_});
}

void TextScreen::NewLine(Scrolling scrolling) {
  const int lastRow = scrolling == Scrolling::textArea ? kTextAreaRows : kRows;
  pending_ = false;
  cursor_.column = 1;
  if (cursor_.row >= lastRow) {
    ScrollUp(lastRow);
    // A cursor below the text area comes back to its last row.
    cursor_.row = lastRow;
  } else {
    ++cursor_.row;
  }
}

void TextScreen::Print(std::string_view text, Scrolling scrolling) {
  for (char c : text) {
    // Wrapping this late keeps text that exactly fills the last row from scrolling the page.
    if (pending_) NewLine(scrolling);
    CellAt(cursor_.row, cursor_.column) = Cell{static_cast<std::uint8_t>(c), colour_};
    if (cursor_.column == kColumns) {
      pending_ = true;
    } else {
      ++cursor_.column;
    }
  }
  Changed();
}

void TextScreen::EndLine(Scrolling scrolling) {
  NewLine(scrolling);
  Changed();
}

void TextScreen::MoveToColumn(int column, Scrolling scrolling) {
  // From column 10 to 5: a new line, then four spaces, which overwrite the cells they cross.
  if (Column() > column) EndLine(scrolling);
  if (Column() < column)
    Print(std::string(static_cast<std::size_t>(column - Column()), ' '), scrolling);
}

}  // namespace platform
