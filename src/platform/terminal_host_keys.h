#pragma once
// The keys ncurses reads, as the program's keyboard knows them.

#include <curses.h>

#include <optional>

#include "platform/host.h"

namespace platform {

// Teaches ncurses the Home and End sequences that terminals and terminal
// multiplexers send whatever their terminfo entry says (tmux sends ESC [ 1 ~
// under TERM=xterm-256color), so that they never arrive as Esc and text.
void DefineMissingKeys();

// The event for what wget_wch() returned (`status` OK or KEY_CODE_YES); none
// for a key the program has no use for.
std::optional<HostEvent> EventForKey(int status, wint_t key);

}  // namespace platform
