// SPDX-License-Identifier: MIT
#pragma once
// Checks on what Tirvo leaves in the terminal, shared by the end-to-end tests.

#include <string>

#include "e2e/tmux_session.h"
#include "support/screen_block.h"

namespace e2e {

using testing_support::Dump;

// After Tirvo has left: the normal screen, a visible cursor, echo and line
// editing back on.
void ExpectTerminalRestored(TmuxSession& session);

}  // namespace e2e
