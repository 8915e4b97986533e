#pragma once
// The one place that decides what a failure means; the shell and the
// file-name entries hand their failures to it.

#include "console/failures.h"

namespace console {

// Where a failure was caught: the recovery resumes the page step, the
// file-name entries, the device question and the end of a printed listing,
// and abandons a dialogue.
enum class FailureSite {
  dialogue,
  pageStep,
  fileNameEntry,
  saveNameEntry,
  printerChoice,
  listingEnd,
  savedFileReading
};

// Returns when the site goes on: the page step's next operation; the name
// or the device asked again, with the message on row 25 saying what failed
// (for RunState.fileName at a name); at a listing's end, the printer's own
// words on row 25 and a key taken. A saved file that cannot be read on is
// said on row 25 and, after a key, left for the menu. Otherwise unwinds to
// the menu, to a restart or out of the program.
void RecoverFromFailure(const platform::Failure& failure, FailureSite site);

// A saved file whose first line is blank was being written in place when its
// save stopped: said on row 25 for RunState.fileName; after a key, the menu.
[[noreturn]] void LeaveUnfinishedFile();

// Unwinds to the main menu (failure 52).
struct MenuSignal {};
// Unwinds to a fresh start-up (failure 11).
struct RestartSignal {};

}  // namespace console
