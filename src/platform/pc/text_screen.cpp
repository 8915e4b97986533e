#include "platform/pc/text_screen.h"

#include <algorithm>

#include "platform/pc/failure.h"

namespace platform {

namespace {
std::size_t Index(int row, int column) {
  return static_cast<std::size_t>(row - 1) * TextScreen::kColumns +
         static_cast<std::size_t>(column - 1);
}
}  // namespace

TextScreen::TextScreen(int pageCount)
    : pages_(static_cast<std::size_t>(std::max(pageCount, 1))), changes_(pages_.size()) {
  for (ChangeRecord& changes : changes_) changes.MarkAll();
}

void TextScreen::SetPages(int written, int shown) {
  if (written < 0 || written >= PageCount() || shown < 0 || shown >= PageCount()) {
    Raise(failure::kIllegalFunctionCall);
  }
  // Another page shown replaces the whole picture.
  if (shown != shown_) changes_[static_cast<std::size_t>(shown)].MarkAll();
  written_ = written;
  shown_ = shown;
}

void TextScreen::SetColours(int foreground, int background) {
  colour_ = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void TextScreen::Clear() {
  Written().fill(Cell{' ', colour_});
  WrittenChanges().MarkAll();
  cursor_ = {1, 1};
  pending_ = false;
  cursorChanged_ = true;
}

void TextScreen::Locate(Position cell) {
  if (cell.row < 1 || cell.row > kRows || cell.column < 1 || cell.column > kColumns) {
    Raise(failure::kIllegalFunctionCall);
  }
  cursor_ = cell;
  pending_ = false;
  cursorChanged_ = true;
}

void TextScreen::PlaceAfter(Position cell) {
  Locate(cell);
  if (cell.column == kColumns) {
    pending_ = true;
  } else {
    ++cursor_.column;
  }
}

void TextScreen::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  cursorChanged_ = true;
}

Cell& TextScreen::CellAt(int row, int column) {
  return Written()[Index(row, column)];
}

const Cell& TextScreen::At(Position cell, int page) const {
  return pages_.at(static_cast<std::size_t>(page))[Index(cell.row, cell.column)];
}

const ChangeRecord& TextScreen::Changes(int page) const {
  return changes_.at(static_cast<std::size_t>(page));
}

void TextScreen::Drawn() {
  changes_[static_cast<std::size_t>(shown_)].Clear();
  cursorChanged_ = false;
}

std::string TextScreen::RowText(int page, int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(At({row, column}, page).character);
  }
  return text;
}

void TextScreen::ScrollUp(int lastRow) {
  ++scrolls_;
  Page& page = Written();
  auto first = page.begin();
  const std::ptrdiff_t columns = kColumns;
  std::copy(first + columns, first + lastRow * columns, first);
  std::fill(first + (lastRow - 1) * columns, first + lastRow * columns, Cell{' ', colour_});
  WrittenChanges().MarkRows(1, lastRow);
}

void TextScreen::NewLine(Scrolling scrolling) {
  const int lastRow = scrolling == Scrolling::textArea ? kTextAreaRows : kRows;
  pending_ = false;
  cursor_.column = 1;
  if (cursor_.row >= lastRow) {
    ScrollUp(lastRow);
    cursor_.row = lastRow;
  } else {
    ++cursor_.row;
  }
}

void TextScreen::Print(std::string_view text, Scrolling scrolling) {
  for (char c : text) {
    if (pending_) NewLine(scrolling);
    CellAt(cursor_.row, cursor_.column) = Cell{static_cast<std::uint8_t>(c), colour_};
    CellChanged(cursor_.row, cursor_.column);
    if (cursor_.column == kColumns) {
      pending_ = true;
    } else {
      ++cursor_.column;
    }
  }
  if (!text.empty()) cursorChanged_ = true;
}

void TextScreen::EndLine(Scrolling scrolling) {
  NewLine(scrolling);
  cursorChanged_ = true;
}

void TextScreen::MoveToColumn(int column, Scrolling scrolling) {
  if (Column() > column) EndLine(scrolling);
  if (Column() < column)
    Print(std::string(static_cast<std::size_t>(column - Column()), ' '), scrolling);
}

}  // namespace platform
