// SPDX-License-Identifier: MIT
#pragma once
// The shown page of the text screen on the real terminal: centred in a larger
// window, a notice in a smaller one.

#include <curses.h>

#include <array>
#include <cstdint>

#include "platform/pc/text_screen.h"

namespace platform {

// How the code page's glyphs reach the terminal.
enum class Glyphs {
  unicode,      // as themselves
  lineDrawing,  // box drawing through the terminal's own line-drawing set
  ascii,        // as the ASCII stand-ins
};

class TerminalDisplay {
 public:
  // `colour` false: the terminal's own colours, no attribute. Needs curses
  // started.
  TerminalDisplay(Glyphs glyphs, bool colour);

  // Draws what changed of the screen's shown page and cursor since they were
  // last drawn, and marks them drawn. `screen` must outlive later calls of
  // Resized().
  void Show(TextScreen& screen);
  // The next Show paints the whole terminal again, as after it lost or
  // reflowed what it showed.
  void RedrawEverything();
  // Draws the last screen again for the terminal's new size.
  void Resized();
  // The window cannot hold the screen: the notice stands in its place.
  static bool TooSmall();
  // The key the notice names for leaving Tirvo (upper or lower case).
  static constexpr char kLeaveKey = 'Q';

 private:
  struct Look {
    attr_t attributes;
    int pair;
  };
  struct Glyph {
    wchar_t character;
    attr_t attributes;  // the line-drawing set's, where it draws the glyph
  };
  // The terminal's size as last drawn; not `lines` and `columns`, which
  // term.h defines. Zero: nothing drawn that can be kept.
  struct Size {
    int height = 0;
    int width = 0;
    bool operator==(const Size&) const = default;
  };

  void DrawPage(const TextScreen& screen, bool everything, int top, int left);
  void DrawRow(const TextScreen& screen, int row, ColumnSpan span, int top, int left);
  void DrawCursor(const TextScreen& screen, int top, int left);
  void DrawTooSmallNotice();
  void SetCursorVisible(bool visible);
  cchar_t CellGlyph(const Cell& cell);
  Look LookOf(std::uint8_t colour);

  std::array<Glyph, 256> glyphs_{};
  const bool colour_;
  std::array<int, 256> pairs_{};  // colour pair by cell colour, 0 until made
  TextScreen* screen_ = nullptr;  // the last one shown
  Size drawn_;
  int cursorVisible_ = -1;  // as last set with curs_set; -1 before that
};

}  // namespace platform
