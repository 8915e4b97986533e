#pragma once
// The shown page of the text screen on the real terminal: centred in a larger
// window, a notice in a smaller one.

#include <curses.h>

#include <array>
#include <cstdint>

#include "platform/text_screen.h"

namespace platform {

class TerminalDisplay {
 public:
  // `unicode`: the terminal shows the code page's glyphs, not the ASCII
  // stand-ins. Needs curses started.
  explicit TerminalDisplay(bool unicode);

  // Draws the screen's shown page and cursor unless the terminal already
  // shows them. `screen` must outlive later calls of Resized().
  void Show(const TextScreen& screen);
  // Draws the last screen again for the terminal's new size.
  void Resized();

 private:
  struct Look {
    attr_t attributes;
    int pair;
  };
  struct Shown {
    const TextScreen* screen = nullptr;
    std::uint64_t version = 0;
    // The terminal's size; not `lines` and `columns`, which term.h defines.
    int height = 0;
    int width = 0;
    bool operator==(const Shown&) const = default;
  };

  void DrawPage(const TextScreen& screen, int top, int left);
  void DrawCursor(const TextScreen& screen, int top, int left);
  void DrawTooSmallNotice();
  void SetCursorVisible(bool visible);
  cchar_t CellGlyph(const Cell& cell);
  Look LookOf(std::uint8_t colour);

  std::array<wchar_t, 256> glyphs_{};
  std::array<int, 256> pairs_{};  // colour pair by cell colour, 0 until made
  Shown shown_;
  int cursorVisible_ = -1;  // as last set with curs_set; -1 before that
};

}  // namespace platform
