// SPDX-License-Identifier: MIT
#include "platform/pc/text_screen.h"

#include <algorithm>
#include <numeric>

#include "platform/pc/failure.h"

namespace platform {

TextScreen::Page::Page() {
  std::iota(rows.begin(), rows.end(), std::uint8_t{0});
}

Cell* TextScreen::Page::Row(int row) {
  return &cells[std::size_t{rows[static_cast<std::size_t>(row - 1)]} * kColumns];
}

const Cell* TextScreen::Page::Row(int row) const {
  return &cells[std::size_t{rows[static_cast<std::size_t>(row - 1)]} * kColumns];
}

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
  Written().cells.fill(Cell{' ', colour_});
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

const Cell& TextScreen::At(Position cell, int page) const {
  return pages_.at(static_cast<std::size_t>(page)).Row(cell.row)[cell.column - 1];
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
  // The top row's cells, blanked, become the last row.
  std::rotate(page.rows.begin(), page.rows.begin() + 1, page.rows.begin() + lastRow);
  std::fill_n(page.Row(lastRow), kColumns, Cell{' ', colour_});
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

// A row's worth at a time: what fits from the cursor to column 80.
void TextScreen::Print(std::string_view text, Scrolling scrolling) {
  if (text.empty()) return;
  while (!text.empty()) {
    if (pending_) NewLine(scrolling);
    const int first = cursor_.column;
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(kColumns - first + 1));
    Cell* cell = Written().Row(cursor_.row) + (first - 1);
    for (std::size_t i = 0; i < count; ++i) {
      cell[i] = Cell{static_cast<std::uint8_t>(text[i]), colour_};
    }
    const int last = first + static_cast<int>(count) - 1;
    WrittenChanges().MarkSpan(cursor_.row, first, last);
    // A write into column 80 leaves the cursor there, pending.
    pending_ = last == kColumns;
    cursor_.column = pending_ ? kColumns : last + 1;
    text.remove_prefix(count);
  }
  cursorChanged_ = true;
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
