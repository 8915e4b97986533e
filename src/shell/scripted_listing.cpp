// SPDX-License-Identifier: MIT
#include "shell/scripted_listing.h"

#include "check/check_for_winners.h"
#include "check/view_saved_file.h"
#include "console/console.h"
#include "console/recovery.h"

namespace shell {

namespace {

using console::RunState;

constexpr int kCannotList = 1;

ListingOutcome Refused(const std::string& what) {
  return {kCannotList, "tirvo: " + what + "\n"};
}

// What the recovery would have said on the screen, said to whoever ran Tirvo.
ListingOutcome Unanswered(const ListingRequest& request, const console::UnansweredFailure& u) {
  const std::string reason = console::FailureReason(u.failure);
  switch (u.site) {
    case console::FailureSite::fileNameEntry:
      return Refused("cannot open " + request.file + ": " + reason);
    case console::FailureSite::savedFileReading:
      return Refused("cannot read " + request.file + ": " + reason);
    case console::FailureSite::printerChoice:
    case console::FailureSite::listingEnd:
      return Refused("cannot write to standard output: " +
                     (u.failure.detail.empty() ? reason : u.failure.detail));
    default:
      return Refused("cannot list " + request.file + ": " + reason);
  }
}

// The winning numbers as if typed at the entry, one slot each.
void EnterWinningNumbers(const std::vector<std::string>& numbers) {
  RunState.winningCount = 0;
  for (const std::string& number : numbers) {
    RunState.winningNumbers[static_cast<std::size_t>(++RunState.winningCount)] =
        console::FromUtf8(number);
  }
}

void List(const ListingRequest& request) {
  console::RunRecovering(console::FailureSite::fileNameEntry,
                         [] { RunState.inputChannel.Open(RunState.fileName); });
  if (request.kind == ListingRequest::Kind::check) {
    EnterWinningNumbers(request.winning);
    check::ListMatches();
  } else {
    check::ListSavedGames();
  }
}

}  // namespace

ListingOutcome RunScriptedListing(const ListingRequest& request) {
  // The name as the file-name entry holds it: a name with a character the
  // console cannot show could not have been typed there either.
  RunState.fileName = console::FromUtf8(request.file);
  if (console::ToUtf8(RunState.fileName) != request.file) {
    return Refused("cannot open " + request.file +
                   ": the name holds a character Tirvo cannot show");
  }
  ListingOutcome outcome;
  try {
    List(request);
  } catch (const console::UnansweredFailure& unanswered) {
    outcome = Unanswered(request, unanswered);
  } catch (const console::UnfinishedSave&) {
    outcome = Refused(request.file + " was not saved completely");
  }
  console::AbandonAllFiles();
  return outcome;
}

}  // namespace shell
