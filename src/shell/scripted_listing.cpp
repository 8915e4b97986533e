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

namespace shell {

namespace {

using console::RunState;

constexpr int kCannotList = 1;
// Room for a line's own words besides the file's name and a device's.
constexpr std::size_t kWordsRoom = 128;

// "tirvo: <pieces>" and a line end as the outcome's one line, in the room
// taken before the listing began: the line that says memory ran out must
// not need more of it.
void Refuse(ListingOutcome& outcome, std::initializer_list<std::string_view> pieces) {
  outcome.status = kCannotList;
  outcome.errors.assign("tirvo: ");
  for (std::string_view piece : pieces) outcome.errors.append(piece);
  outcome.errors.append("\n");
}

// What the recovery would have said on the screen, said to whoever ran Tirvo.
void SayUnanswered(ListingOutcome& outcome, const ListingRequest& request,
                   const console::UnansweredFailure& u) {
  std::string room;
  const std::string_view reason = console::FailureReason(u.failure, room);
  switch (u.site) {
    case console::FailureSite::fileNameEntry:
      return Refuse(outcome, {"cannot open ", request.file, ": ", reason});
    case console::FailureSite::savedFileReading:
      return Refuse(outcome, {"cannot read ", request.file, ": ", reason});
    case console::FailureSite::printerChoice:
    case console::FailureSite::listingEnd:
      return Refuse(outcome, {"cannot write to standard output: ",
                              u.failure.detail.empty() ? reason : u.failure.detail});
    default:
      return Refuse(outcome, {"cannot list ", request.file, ": ", reason});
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
  ListingOutcome outcome;
  outcome.errors.reserve(request.file.size() + kWordsRoom);
  // The name as the file-name entry holds it: a name with a character the
  // console cannot show could not have been typed there either.
  RunState.fileName = console::FromSystemName(request.file);
  if (console::SystemNameBytes(RunState.fileName) != request.file) {
    Refuse(outcome,
           {"cannot open ", request.file, ": the name holds a character Tirvo cannot show"});
    return outcome;
  }
  try {
    List(request);
  } catch (const console::UnansweredFailure& unanswered) {
    SayUnanswered(outcome, request, unanswered);
  } catch (const console::UnfinishedSave&) {
    Refuse(outcome, {request.file, " was not saved completely"});
  } catch (const std::bad_alloc&) {
    std::string room;
    const console::Failure outOfMemory{console::failure::kOutOfMemory, __LINE__};
    Refuse(outcome,
           {"cannot list ", request.file, ": ", console::FailureReason(outOfMemory, room)});
  }
  console::AbandonAllFiles();
  return outcome;
}

}  // namespace shell
