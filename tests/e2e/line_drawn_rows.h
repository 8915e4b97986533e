// SPDX-License-Identifier: MIT
#pragma once
// A captured screen as the terminal draws it, where cells in the terminal's
// line-drawing set show as the lines they draw.

#include <string>

#include "e2e/tmux_session.h"

namespace e2e {

// `captured` is `capture-pane -e` output, where tmux marks cells of the
// line-drawing set with shift-out and shift-in. Those cells become the box
// characters they draw (UTF-8); every other cell stays as it is, and the
// colour sequences are dropped.
Rows LineDrawnRows(const std::string& captured);

}  // namespace e2e
