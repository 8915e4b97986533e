// SPDX-License-Identifier: MIT
#include "shell/scripted_listing.h"

#include "check/check_for_winners.h"
#include "check/view_saved_file.h"
#include "console/console.h"
#include "console/recovery.h"
#include "shell/scripted_generation.h"

namespace shell {

namespace {

using console::RunState;

constexpr int kCannotList = 1;

ListingOutcome Refused(const std::string& what) {
  return {kCannotList, "tirvo: " + what + "\n"};
}

// The failure, after what was noted before it.
ListingOutcome AfterNotes(const ListingOutcome& notes, const ListingOutcome& failure) {
  return {failure.status, notes.errors + failure.errors};
}

// What the recovery would have said on the screen, said to whoever ran Tirvo.
ListingOutcome Unanswered(const ListingRequest& request, const console::UnansweredFailure& u) {
  const std::string reason = console::FailureReason(u.failure);
  switch (u.site) {
    case console::FailureSite::fileNameEntry:
      return Refused("cannot open " + request.file + ": " + reason);
    case console::FailureSite::savedFileReading:
      return Refused("cannot read " + request.file + ": " + reason);
    case console::FailureSite::saveNameEntry:
      return Refused("cannot save to " + request.file + ": " + reason +
                     (RunState.outputChannel.SaveDamaged() ? "; it may be damaged" : ""));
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

// The games are made and listed before they are saved: a listing that
// could not be written costs no save.
void Generate(const ListingRequest& request, std::string& notes) {
  std::optional<console::UnansweredFailure> unlisted;
  try {
    ListNewGames(notes);
  } catch (const console::UnansweredFailure& unanswered) {
    unlisted = unanswered;
  }
  if (!request.file.empty()) SaveNewGames(notes);
  if (unlisted) throw *unlisted;
}

void List(const ListingRequest& request, std::string& notes) {
  if (request.kind == ListingRequest::Kind::generate) return Generate(request, notes);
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
  const bool generate = request.kind == ListingRequest::Kind::generate;
  if (generate) {
    if (const std::optional<std::string> refused = SetUpGame(request.game)) {
      return {kUsageError, UsageErrorLine(*refused)};
    }
  }
  // The name as the file-name entry holds it: a name with a character the
  // console cannot show could not have been typed there either.
  RunState.fileName = console::FromUtf8(request.file);
  if (console::ToUtf8(RunState.fileName) != request.file) {
    return Refused((generate ? "cannot save to " : "cannot open ") + request.file +
                   ": the name holds a character Tirvo cannot show");
  }
  ListingOutcome outcome;
  try {
    List(request, outcome.errors);
  } catch (const console::UnansweredFailure& unanswered) {
    outcome = AfterNotes(outcome, Unanswered(request, unanswered));
  } catch (const console::UnfinishedSave&) {
    outcome = AfterNotes(outcome, Refused(request.file + " was not saved completely"));
  }
  console::AbandonAllFiles();
  return outcome;
}

}  // namespace shell
