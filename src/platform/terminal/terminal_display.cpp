// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <string>

#include "platform/pc/cp437.h"

namespace platform {

namespace {

// Console colours are blue = 1, red = 4; curses' are the other way round.
short CursesColour(int console) {
  return static_cast<short>((console & 2) | ((console & 1) << 2) | ((console & 4) >> 2));
}

void CentreLine(int row, const std::string& text) {
  int column =
      COLS > static_cast<int>(text.size()) ? (COLS - static_cast<int>(text.size())) / 2 : 0;
  mvaddnstr(row, column, text.c_str(), COLS);
}

constexpr std::uint8_t kFirstLine = 179;
constexpr std::uint8_t kLastLine = 218;

// The box-drawing codes 179-218 as the nearest glyph of the terminal's
// line-drawing set: single lines stand in for double ones, which that set
// lacks. Where terminfo describes no such set, ncurses gives ASCII. Only
// valid once curses has started.
chtype LineDrawingGlyph(std::uint8_t code) {
  const std::array<chtype, kLastLine - kFirstLine + 1> lines{
      // │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
      ACS_VLINE, ACS_RTEE, ACS_RTEE, ACS_RTEE, ACS_URCORNER, ACS_URCORNER, ACS_RTEE, ACS_VLINE,
      ACS_URCORNER, ACS_LRCORNER, ACS_LRCORNER, ACS_LRCORNER, ACS_URCORNER,
      // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
      ACS_LLCORNER, ACS_BTEE, ACS_TTEE, ACS_LTEE, ACS_HLINE, ACS_PLUS, ACS_LTEE, ACS_LTEE,
      ACS_LLCORNER, ACS_ULCORNER, ACS_BTEE, ACS_TTEE, ACS_LTEE, ACS_HLINE, ACS_PLUS, ACS_BTEE,
      // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
      ACS_BTEE, ACS_TTEE, ACS_TTEE, ACS_LLCORNER, ACS_LLCORNER, ACS_ULCORNER, ACS_ULCORNER,
      ACS_PLUS, ACS_PLUS, ACS_LRCORNER, ACS_ULCORNER};
  return lines[code - kFirstLine];
}

}  // namespace

TerminalDisplay::TerminalDisplay(Glyphs glyphs, bool colour) : colour_(colour) {
  for (std::size_t code = 0; code < glyphs_.size(); ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    if (glyphs == Glyphs::unicode) {
      glyphs_[code] = {static_cast<wchar_t>(cp437::ToUnicode(byte)), A_NORMAL};
    } else if (glyphs == Glyphs::lineDrawing && byte >= kFirstLine && byte <= kLastLine) {
      const chtype line = LineDrawingGlyph(byte);
      glyphs_[code] = {static_cast<wchar_t>(line & A_CHARTEXT), line & A_ATTRIBUTES};
    } else {
      glyphs_[code] = {static_cast<wchar_t>(cp437::AsciiFallback(byte)), A_NORMAL};
    }
  }
}

void TerminalDisplay::Show(TextScreen& screen) {
  screen_ = &screen;
  const Size now{LINES, COLS};
  const bool everything = now != drawn_;
  if (everything) erase();
  drawn_ = now;
  if (TooSmall()) {
    // The page stays marked as changed: the notice stands in its place.
    if (!everything) return;
    DrawTooSmallNotice();
  } else {
    const bool changed = screen.Changes(screen.ShownPage()).Any() || screen.CursorChanged();
    if (!everything && !changed) return;
    int top = (LINES - TextScreen::kRows) / 2;
    int left = (COLS - TextScreen::kColumns) / 2;
    DrawPage(screen, everything, top, left);
    DrawCursor(screen, top, left);
    screen.Drawn();
  }
  refresh();
}

void TerminalDisplay::RedrawEverything() {
  clearok(curscr, TRUE);
  drawn_ = {};
}

void TerminalDisplay::Resized() {
  // The terminal may have reflowed what it showed.
  RedrawEverything();
  if (screen_ != nullptr) Show(*screen_);
}

bool TerminalDisplay::TooSmall() {
  return LINES < TextScreen::kRows || COLS < TextScreen::kColumns;
}

void TerminalDisplay::DrawPage(const TextScreen& screen, bool everything, int top, int left) {
  const ChangeRecord& changes = screen.Changes(screen.ShownPage());
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (everything) {
      DrawRow(screen, row, {1, TextScreen::kColumns}, top, left);
    } else if (changes.RowChanged(row)) {
      DrawRow(screen, row, changes.Span(row), top, left);
    }
  }
}

void TerminalDisplay::DrawRow(const TextScreen& screen, int row, ColumnSpan span, int top,
                              int left) {
  std::array<cchar_t, TextScreen::kColumns> cells;
  const int count = span.last - span.first + 1;
  for (int i = 0; i < count; ++i) {
    cells[static_cast<std::size_t>(i)] =
        CellGlyph(screen.At({row, span.first + i}, screen.ShownPage()));
  }
  // Returns ERR for the bottom-right cell of the terminal, drawn all the same.
  mvadd_wchnstr(top + row - 1, left + span.first - 1, cells.data(), count);
}

void TerminalDisplay::DrawCursor(const TextScreen& screen, int top, int left) {
  Position cursor = screen.Cursor();
  move(top + cursor.row - 1, left + cursor.column - 1);
  SetCursorVisible(screen.CursorVisible());
}

void TerminalDisplay::DrawTooSmallNotice() {
  attrset(A_NORMAL);
  int row = std::max(0, (LINES - 4) / 2);
  CentreLine(row, "Please make the window larger:");
  CentreLine(row + 1, "Tirvo needs 80 x 25 characters,");
  CentreLine(row + 2,
             "this window has " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".");
  CentreLine(row + 3, std::string("Press ") + kLeaveKey + " to leave Tirvo.");
  SetCursorVisible(false);
}

void TerminalDisplay::SetCursorVisible(bool visible) {
  if (cursorVisible_ == static_cast<int>(visible)) return;
  curs_set(visible ? 1 : 0);
  cursorVisible_ = visible;
}

cchar_t TerminalDisplay::CellGlyph(const Cell& cell) {
  const Glyph& shape = glyphs_[cell.character];
  const wchar_t text[2] = {shape.character, L'\0'};
  Look look = LookOf(cell.colour);
  cchar_t glyph{};
  setcchar(&glyph, text, look.attributes | shape.attributes, static_cast<short>(look.pair),
           nullptr);
  return glyph;
}

TerminalDisplay::Look TerminalDisplay::LookOf(std::uint8_t colour) {
  const int foreground = colour & 0x0F;
  const int background = colour >> 4;
  const bool brightForeground = (foreground & 8) != 0;
  // Terminals with 16 colours have the bright ones as colour + 8; with 8, a
  // bright foreground is bold and a bright background is the dark one.
  const bool sixteen = COLORS >= 16;
  Look look{(brightForeground && !sixteen) ? A_BOLD : A_NORMAL, 0};
  if (!colour_) return {A_NORMAL, 0};
  if (!has_colors()) return look;
  int& pair = pairs_[colour];
  if (pair == 0) {
    short fg = CursesColour(foreground);
    short bg = CursesColour(background);
    if (sixteen && brightForeground) fg = static_cast<short>(fg + 8);
    if (sixteen && (background & 8) != 0) bg = static_cast<short>(bg + 8);
    pair = alloc_pair(fg, bg);
    if (pair < 0) pair = 0;  // out of pairs: the terminal's own colours
  }
  look.pair = pair;
  return look;
}

}  // namespace platform
