// SPDX-License-Identifier: MIT
// The floor for a key typed at a line entry: plain ncursesw reads a key,
// echoes it with addch and refreshes; backspace takes the last one back.
// Escape ends it.

#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  refresh();
  for (;;) {
    wint_t key = 0;
    const int kind = get_wch(&key);
    if (kind == ERR) continue;
    if (kind == OK && key == 27) break;
    if (kind == KEY_CODE_YES ? key == KEY_BACKSPACE : key == 127 || key == 8) {
      int row = 0;
      int column = 0;
      getyx(stdscr, row, column);
      if (column > 0) mvaddch(row, column - 1, ' ');
      move(row, column > 0 ? column - 1 : 0);
    } else if (kind == OK) {
      addch(static_cast<chtype>(key));
    }
    refresh();
  }
  endwin();
  return 0;
}
