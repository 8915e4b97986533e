#pragma once
// The keys ncurses reads, as the program's keyboard knows them. ncurses reads
// the bytes and joins escape sequences and UTF-8 into key codes and wide
// characters; what they mean to the program is decided here, with no
// terminal needed.

#include <curses.h>

#include <optional>

#include "platform/host.h"

namespace platform {

// Teaches ncurses the Home and End sequences that terminals and terminal
// multiplexers send whatever their terminfo entry says (tmux sends ESC [ 1 ~
// under TERM=xterm-256color), so that they never arrive as Esc and text.
// Needs curses started.
void DefineMissingKeys();

// The event for what wget_wch() read: a key code when `status` is
// KEY_CODE_YES, otherwise a wide character. None for a key the program has no
// use for, and for a character code page 437 lacks.
std::optional<HostEvent> DecodeKey(int status, wint_t key);

}  // namespace platform
