#pragma once
// The one place that decides what a failure means; the shell and the
// file-name entries hand their failures to it.

#include "platform/failure.h"

namespace console {

// Where a failure was caught: the recovery resumes the page step and the
// file-name entries, and abandons a dialogue.
enum class FailureSite { dialogue, pageStep, fileNameEntry, saveNameEntry };

// Returns when the site goes on (the page step's next operation, the name
// asked again, with the message on row 25 saying what failed for
// RunState.fileName); otherwise unwinds to the menu, to a restart or out of
// the program.
void RecoverFromFailure(const platform::Failure& failure, FailureSite site);

// Unwinds to the main menu (failure 52).
struct MenuSignal {};
// Unwinds to a fresh start-up (failure 11).
struct RestartSignal {};

}  // namespace console
