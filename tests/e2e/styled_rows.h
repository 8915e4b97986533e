// SPDX-License-Identifier: MIT
#pragma once
// A captured screen with its colours, in a form where two screens that look
// the same compare equal, however the program drew them.

#include <string>

#include "e2e/tmux_session.h"

namespace e2e {

// `captured` is `capture-pane -e` output: text with the SGR sequences that
// change the style between cells. Each row becomes its text with a mark such
// as "{fg=93 bg=44}" wherever the style of what is seen changes. A blank's
// foreground cannot be seen and does not count. The blanks that end a row do
// not count either: tmux shows the cells a program erased (however coloured)
// as nothing, and the same cells written as blanks as blanks.
Rows StyledRows(const std::string& captured);

}  // namespace e2e
