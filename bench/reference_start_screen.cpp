// SPDX-License-Identifier: MIT
// The floor for a program of Tirvo's kind: plain ncursesw paints the same
// start screen, bright yellow on blue, and waits for a key.

#include <curses.h>

#include <clocale>
#include <cstring>

#include "start_screen_text.h"

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  const bool sixteen = COLORS >= 16;
  init_pair(1, sixteen ? 11 : COLOR_YELLOW, COLOR_BLUE);
  bkgdset(COLOR_PAIR(1) | (sixteen ? A_NORMAL : A_BOLD) | ' ');
  erase();
  int row = 0;
  for (const char* line = bench::kStartScreenText; *line != '\0' && row < LINES; ++row) {
    const char* end = std::strchr(line, '\n');
    if (end == nullptr) end = line + std::strlen(line);
    // The bottom-right cell is written all the same; only the move past it fails.
    mvaddnstr(row, 0, line, static_cast<int>(end - line));
    line = *end == '\0' ? end : end + 1;
  }
  refresh();
  getch();
  endwin();
  return 0;
}
