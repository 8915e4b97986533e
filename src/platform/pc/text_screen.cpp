// SPDX-License-Identifier: MIT
#include "platform/pc/text_screen.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/pc/failure.h"

namespace platform {

// Keeps each page's cells in fixed storage and finds a row through a small table, so scrolling
// turns the table instead of moving text. Print writes up to column 80 and leaves the wrap
// pending; the next write goes through NewLine, which calls ScrollUp on the area's last row.
// Writes mark the written page's change record, and Drawn clears only the shown page's, so changes
// on a hidden page stay marked until it is shown and drawn.
TextScreen::Page::Page() {
  Blank(0, kCells, Cell{}.colour);
  std::iota(ring.begin(), ring.end(), std::uint8_t{0});
}

// The text must fit behind `start`, as nothing is checked here; Print cuts it at the end of the
// row.
void TextScreen::Page::Put(std::size_t start, std::string_view text, std::uint8_t colour) {
  std::memcpy(&characters[start], text.data(), text.size());
  std::memset(&colours[start], colour, text.size());
}

void TextScreen::Page::Blank(std::size_t start, std::size_t count, std::uint8_t colour) {
  std::memset(&characters[start], ' ', count);
  std::memset(&colours[start], colour, count);
}

namespace {

// The ring's slot of `row` (1-24) when the ring starts at `top`.
std::size_t RingSlot(int top, int row) {
  // With `top` 23, row 1 is slot 23 and row 24 is 46 - 24 = 22. The sum never passes 46, so one
  // subtraction is enough.
  const int slot = top + row - 1;
  return static_cast<std::size_t>(
      slot < TextScreen::kTextAreaRows ? slot : slot - TextScreen::kTextAreaRows);
}

}  // namespace

std::size_t TextScreen::Page::Start(int row) const {
  const std::uint8_t stored = row == kRows ? bottom : ring[RingSlot(top, row)];
  return std::size_t{stored} * kColumns;
}

// Row 1's cells become row 24 as the ring turns; a scroll of the whole
// screen then trades them for row 25's, which move up into row 24.
void TextScreen::Page::Scroll(Scrolling scrolling) {
  // Taken before `top` moves on: the slot that held row 1 is the one that row 24 reads afterwards.
  std::uint8_t& leaving = ring[static_cast<std::size_t>(top)];
  top = top + 1 < kTextAreaRows ? top + 1 : 0;
  if (scrolling == Scrolling::wholeScreen) std::swap(leaving, bottom);
}

TextScreen::TextScreen(int pageCount)
    : pages_(static_cast<std::size_t>(std::max(pageCount, 1))), changes_(pages_.size()) {
  // Nothing has been drawn yet, so each page starts as wholly changed.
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
  // Each colour keeps its low four bits: foreground 7 on background 1 gives 0x17.
  colour_ = static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

void TextScreen::Clear() {
  Written().Blank(0, Page::kCells, colour_);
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
  // Column 81 does not exist, so after column 80 the cursor stays put and the wrap is left to the
  // next write.
  if (cell.column == kColumns) {
    pending_ = true;
  } else {
    ++cursor_.column;
  }
}

void TextScreen::SetCursorVisible(bool visible) {
  // Setting the same state again must not report a cursor change.
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  cursorChanged_ = true;
}

Cell TextScreen::At(Position cell, int page) const {
  // A page out of range throws here, but the row and column are the caller's to keep in range.
  const Page& shown = pages_.at(static_cast<std::size_t>(page));
  const std::size_t at = shown.Start(cell.row) + static_cast<std::size_t>(cell.column - 1);
  return {shown.characters[at], shown.colours[at]};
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

namespace {

// The last row a line end from `scrolling`'s area scrolls.
int LastRowOf(Scrolling scrolling) {
  return scrolling == Scrolling::textArea ? TextScreen::kTextAreaRows : TextScreen::kRows;
}

}  // namespace

void TextScreen::ScrollUp(Scrolling scrolling) {
  const int lastRow = LastRowOf(scrolling);
  // One count serves all pages; TypedLine and LastEntryRow take differences of it to find where
  // their rows have moved.
  ++scrolls_;
  Page& page = Written();
  // The top row's cells, blanked, become the last row.
  page.Scroll(scrolling);
  // Start is asked after the scroll, when the last row already maps to the cells that left the
  // top.
  page.Blank(page.Start(lastRow), kColumns, colour_);
  WrittenChanges().MarkRows(1, lastRow);
}

void TextScreen::NewLine(Scrolling scrolling) {
  const int lastRow = LastRowOf(scrolling);
  pending_ = false;
  cursor_.column = 1;
  // A text area line end on row 25 also lands here: rows 1-24 scroll and the cursor goes to row
  // 24.
  if (cursor_.row >= lastRow) {
    ScrollUp(scrolling);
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
    // Five characters from column 78 are split: three fill columns 78-80, then the wrap puts two
    // in columns 1-2 of the next row.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(kColumns - first + 1));
    Page& page = Written();
    page.Put(page.Start(cursor_.row) + static_cast<std::size_t>(first - 1), text.substr(0, count),
             colour_);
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
  // From column 20 to column 10 the line ends first, then nine blanks lead up to column 10;
  // Column() is read again for that.
  if (Column() > column) EndLine(scrolling);
  if (Column() < column)
    Print(std::string(static_cast<std::size_t>(column - Column()), ' '), scrolling);
}

}  // namespace platform
