// SPDX-License-Identifier: MIT
#pragma once
// Two pages of 25 x 80 cells with the console's printing and scrolling rules.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/change_record.h"

namespace platform {

struct Position {
  int row;
  int column;
  bool operator==(const Position&) const = default;
};

struct Cell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t colour = 0x07;    // background << 4 | foreground
  bool operator==(const Cell&) const = default;
};

// How a line end (or a wrap past column 80) scrolls: the program's own writes
// keep row 25 out of the scrolling area; the console device scrolls all rows.
enum class Scrolling { textArea, wholeScreen };

class TextScreen {
 public:
  static constexpr int kRows = kPageRows;
  static constexpr int kColumns = kPageColumns;
  static constexpr int kTextAreaRows = 24;

  explicit TextScreen(int pageCount = 2);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  int WrittenPage() const { return written_; }
  int ShownPage() const { return shown_; }
  // failure::kIllegalFunctionCall for a page the display lacks; nothing
  // changes then.
  void SetPages(int written, int shown);

  void SetColours(int foreground, int background);

  // Fills the written page with blanks in the current colours; cursor to 1,1.
  void Clear();
  // failure::kIllegalFunctionCall outside rows 1-25 or columns 1-80.
  void Locate(Position cell);
  void Locate(int row, int column) { Locate(Position{row, column}); }
  // The cursor as a write into `cell` leaves it: pending after column 80.
  void PlaceAfter(Position cell);
  int Row() const { return cursor_.row; }
  // 80 while the cursor is pending after a write into column 80.
  int Column() const { return cursor_.column; }
  Position Cursor() const { return cursor_; }
  // True after a write into column 80, until the next write wraps.
  bool Pending() const { return pending_; }
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursorVisible_; }

  void Print(std::string_view text, Scrolling scrolling = Scrolling::textArea);
  void EndLine(Scrolling scrolling = Scrolling::textArea);
  // Blanks up to column n; past it, a line end first.
  void MoveToColumn(int column, Scrolling scrolling = Scrolling::textArea);

  Cell At(Position cell, int page) const;
  // The characters of one row (code page 437), all 80 of them.
  std::string RowText(int page, int row) const;
  // How many times the written pages have scrolled: a row remembered
  // before moves up by the difference.
  std::uint64_t Scrolls() const { return scrolls_; }

  // What changed on `page` since the page was last drawn; all of the shown
  // page after a switch of pages.
  const ChangeRecord& Changes(int page) const;
  // The cursor moved, or was shown or hidden, since the last drawing.
  bool CursorChanged() const { return cursorChanged_; }
  // The shown page and the cursor stand on the display as they are now.
  void Drawn();

 private:
  struct Page {
    Page();
    // Where the cells of `row` (from 1) begin in `characters` and `colours`.
    std::size_t Start(int row) const;
    // The cells from `start` hold `text`, or `count` blanks, in `colour`.
    void Put(std::size_t start, std::string_view text, std::uint8_t colour);
    void Blank(std::size_t start, std::size_t count, std::uint8_t colour);
    // Scrolls either area up by one row without moving a cell.
    void Scroll(Scrolling scrolling);

    // The cells, a character and a colour each, kept apart: a print copies
    // its text whole, and a blank row is two fills.
    static constexpr std::size_t kCells = std::size_t{kRows} * kColumns;
    std::array<std::uint8_t, kCells> characters;
    std::array<std::uint8_t, kCells> colours;
    // Where each row's cells are stored: rows 1-24 in a ring that starts at
    // `top`, row 25 apart, so that a scroll turns the ring by one.
    std::array<std::uint8_t, kTextAreaRows> ring;
    int top = 0;
    std::uint8_t bottom = kTextAreaRows;
  };

  Page& Written() { return pages_[static_cast<std::size_t>(written_)]; }
  void NewLine(Scrolling scrolling);
  void ScrollUp(Scrolling scrolling);
  ChangeRecord& WrittenChanges() { return changes_[static_cast<std::size_t>(written_)]; }

  std::vector<Page> pages_;
  std::vector<ChangeRecord> changes_;  // one a page
  int written_ = 0;
  int shown_ = 0;
  std::uint8_t colour_ = 0x07;
  Position cursor_{1, 1};
  bool pending_ = false;  // a write filled column 80; the next one wraps
  bool cursorVisible_ = false;
  bool cursorChanged_ = true;
  std::uint64_t scrolls_ = 0;
};

}  // namespace platform
