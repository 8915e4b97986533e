// SPDX-License-Identifier: MIT
#include "shell/scripted_listing.h"

#include <cstddef>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "check/check_for_winners.h"
#include "check/view_saved_file.h"
#include "console/console.h"
#include "console/recovery.h"
#include "shell/scripted_generation.h"

namespace shell {

namespace {

using console::RunState;

constexpr int kCannotList = 1;
// Room for a line's own words besides the file's name and a device's.
constexpr std::size_t kWordsRoom = 128;

// "tirvo: <pieces>" and a line end in `line`, whose room was taken before
// the listing began: the line that says memory ran out must not need more.
void Say(std::string& line, std::initializer_list<std::string_view> pieces) {
  line.assign("tirvo: ");
  for (std::string_view piece : pieces) line.append(piece);
  line.append("\n");
}

// What the recovery would have said on the screen, said to whoever ran Tirvo.
void SayUnanswered(std::string& line, const ListingRequest& request,
                   const console::UnansweredFailure& u) {
  std::string room;
  const std::string_view reason = console::FailureReason(u.failure, room);
  switch (u.site) {
    case console::FailureSite::fileNameEntry:
      return Say(line, {"cannot open ", request.file, ": ", reason});
    case console::FailureSite::savedFileReading:
      return Say(line, {"cannot read ", request.file, ": ", reason});
    case console::FailureSite::saveNameEntry:
      return Say(line, {"cannot save to ", request.file, ": ", reason,
                        RunState.outputChannel.SaveDamaged() ? "; it may be damaged" : ""});
    case console::FailureSite::printerChoice:
    case console::FailureSite::listingEnd:
      return Say(line, {"cannot write to standard output: ",
                        u.failure.detail.empty() ? reason : u.failure.detail});
    default:
      return Say(line, {"cannot list ", request.file, ": ", reason});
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

std::string_view ListedName(const ListingRequest& request) {
  if (request.kind == ListingRequest::Kind::generate) return "the new games";
  return request.file;
}

ListingOutcome RunScriptedListing(const ListingRequest& request) {
  const bool generate = request.kind == ListingRequest::Kind::generate;
  if (generate) {
    if (const std::optional<std::string> refused = SetUpGame(request.game)) {
      return {kUsageError, UsageErrorLine(*refused)};
    }
  }
  ListingOutcome outcome;
  std::string failure;  // the one line of what ended the listing
  failure.reserve(request.file.size() + kWordsRoom);
  // The name as the file-name entry holds it: a name with a character the
  // console cannot show could not have been typed there either.
  RunState.fileName = console::FromSystemName(request.file);
  if (console::SystemNameBytes(RunState.fileName) != request.file) {
    Say(failure, {generate ? "cannot save to " : "cannot open ", request.file,
                  ": the name holds a character Tirvo cannot show"});
    return {kCannotList, std::move(failure)};
  }
  try {
    List(request, outcome.errors);
  } catch (const console::UnansweredFailure& unanswered) {
    SayUnanswered(failure, request, unanswered);
  } catch (const console::UnfinishedSave&) {
    Say(failure, {request.file, " was not saved completely"});
  } catch (const std::bad_alloc&) {
    std::string room;
    const console::Failure outOfMemory{console::failure::kOutOfMemory, __LINE__};
    Say(failure,
        {"cannot list ", ListedName(request), ": ", console::FailureReason(outOfMemory, room)});
  }
  console::AbandonAllFiles();
  if (failure.empty()) return outcome;
  // After what was noted before it; where nothing was, in the room taken.
  outcome.status = kCannotList;
  if (outcome.errors.empty()) {
    outcome.errors = std::move(failure);
  } else {
    outcome.errors += failure;
  }
  return outcome;
}

}  // namespace shell
