// SPDX-License-Identifier: MIT
#pragma once
// The one place that decides what a failure means: every site runs its
// attempt through RunRecovering.

#include <new>
#include <string>
#include <string_view>
#include <utility>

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

// Where there is no keyboard, the failure of a name or a device is not
// answered on the screen: the recovery unwinds with it instead.
struct UnansweredFailure {
  platform::Failure failure;
  FailureSite site;
};

// Where there is no keyboard, an unfinished saved file is not said on the
// screen either: LeaveUnfinishedFile unwinds with this instead.
struct UnfinishedSave {};

// What a failure to open, write or read a named file means, in plain words.
std::string FailureReason(const platform::Failure& failure);
// The same words, made in `room` only where they must be made: those of
// failure 7 need no memory, for there may be none left to make them in.
std::string_view FailureReason(const platform::Failure& failure, std::string& room);

// After a break key during the wait for the printer, when the whole listing
// had been handed to the spooler: row 25 says that it may still be printed,
// and a key is taken.
void SayListingLeftToSpooler();

// A saved file whose first line is blank was being written in place when its
// save stopped: said on row 25 for RunState.fileName; after a key, the menu.
[[noreturn]] void LeaveUnfinishedFile();

// What a site does to the screen before the recovery says what failed.
inline void NothingFirst() {}

// Runs `attempt`; a failure it raises is handed to RecoverFromFailure for
// `site`, after `first` (ClearPage, say) has made room for the message. Memory
// that runs out is failure 7 of the site's `line`: the attempt is given up,
// and what it held is free again. True when `attempt` ran to its end, false
// when it failed and the recovery let the site go on.
template <typename Attempt, typename First = void (*)()>
bool RunRecovering(FailureSite site, Attempt&& attempt, First&& first = NothingFirst,
                   int line = __builtin_LINE()) {
  try {
    std::forward<Attempt>(attempt)();
    return true;
  } catch (const platform::Failure& failure) {
    std::forward<First>(first)();
    RecoverFromFailure(failure, site);
  } catch (const std::bad_alloc&) {
    std::forward<First>(first)();
    RecoverFromFailure(platform::Failure{platform::failure::kOutOfMemory, line}, site);
  }
  return false;
}

}  // namespace console
