// SPDX-License-Identifier: MIT
#include "console/recovery.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/centre_text.h"
#include "console/console_writes.h"
#include "console/message_row.h"
#include "console/number_text.h"
#include "console/pause_output.h"
#include "console/pc_services.h"
#include "console/run_state.h"

namespace console {

namespace {

// The widest message the bottom row holds without scrolling the page.
constexpr std::size_t kMessageWidth = platform::TextScreen::kColumns - 1;

[[noreturn]] void RestartWithSetupMessage() {
  Locate(kMessageRow, 1);
  PrintLine("***ERROR: Bad Setup parameters. Press any key to start again.");
  PauseOutput();
  throw RestartSignal{};
}

// The words failure 7 is said in, made of nothing that needs memory.
constexpr std::string_view kNotEnoughMemory = "there is not enough memory";

// A message for the bottom row put together in place: what says that memory
// ran out must not need more of it. What does not fit is cut off.
class MessageText {
 public:
  MessageText& operator<<(std::string_view piece) {
    const std::size_t taken = std::min(piece.size(), text_.size() - size_);
    std::copy_n(piece.begin(), taken, text_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += taken;
    return *this;
  }
  std::string_view View() const { return {text_.data(), size_}; }

 private:
  std::array<char, kMessageWidth> text_{};
  std::size_t size_ = 0;
};

// The message on the bottom row, with a beep, over whatever stood there.
void SayOnMessageRow(std::string_view message) {
  Beep();
  Locate(kMessageRow, 1);
  Print(message);
  Print(BlankToLineEnd());
}

// "<lead><name>: <reason><ending>", the name shortened so the whole fits.
MessageText NamedMessage(std::string_view lead, const platform::Failure& failure,
                         std::string_view ending) {
  std::string room;
  const std::string_view reason = FailureReason(failure, room);
  const std::size_t fixed = lead.size() + 2 + reason.size() + ending.size();
  const std::size_t nameRoom = fixed < kMessageWidth ? kMessageWidth - fixed : 0;
  const ShortenedPieces name = PiecesShortenedFromLeft(RunState.fileName, nameRoom);
  MessageText message;
  message << lead << name.ellipsis << name.kept << ": " << reason << ending;
  return message;
}

void SayFileNotFound() {
  SayOnMessageRow("This file does not exist in the current or specified directory. Select again.");
}

void SayCannotOpen(const platform::Failure& failure) {
  SayOnMessageRow(NamedMessage("Cannot open ", failure, ". Select again.").View());
}

// A file overwritten in place that failed half-way may hold a mix of old
// and new: the player must know. A save given up part way (its memory ran
// out) is thrown away here, so that no later close can complete it.
void SayCannotSave(const platform::Failure& failure) {
  RunState.outputChannel.Abandon();
  const bool damaged = RunState.outputChannel.SaveDamaged();
  SayOnMessageRow(
      NamedMessage("Cannot save to ", failure, damaged ? ". It may be damaged." : ". Select again.")
          .View());
}

void SayCannotPrint(const platform::Failure& failure) {
  if (failure.code == platform::failure::kDeviceUnavailable) {
    return SayOnMessageRow("Cannot print: no lp command can be run (Debian package cups-client).");
  }
  std::string room;
  MessageText message;
  message << "Cannot print: " << FailureReason(failure, room) << ".";
  SayOnMessageRow(message.View());
}

// lp says so when no default printer is set, and only then does choosing
// one help; a default that names a missing printer is said otherwise.
bool SaysNoDefaultDestination(std::string_view words) {
  static constexpr std::string_view kNoDefault = "no default destination";
  std::string lower(words);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find(kNoDefault) != std::string::npos;
}

// The row of the hint above a printer's message, and the most rows the
// message itself takes.
constexpr int kHintRow = kMessageRow - 2;
constexpr std::size_t kNotPrintedRows = 2;

// "Not printed: <words> Press any key." on the two bottom rows at most,
// wrapped at blanks; the words are shortened with "..." only where even
// that is too little room.
std::vector<std::string> NotPrintedRows(std::string_view words) {
  static constexpr std::string_view kLead = "Not printed: ";
  static constexpr std::string_view kEnding = " Press any key.";
  for (std::size_t room = words.size();; --room) {
    std::vector<std::string> rows = WrappedAtBlanks(
        std::string(kLead) + ShortenedFromRight(words, room) + std::string(kEnding), kMessageWidth);
    if (rows.size() <= kNotPrintedRows || room == 0) return rows;
  }
}

// Rows 23 to 25 blank, with `rows` at the bottom of them.
void ShowAtTheBottom(const std::vector<std::string>& rows) {
  const int first = kMessageRow + 1 - static_cast<int>(rows.size());
  for (int row = kHintRow; row <= kMessageRow; ++row) {
    Locate(row, 1);
    if (row >= first) Print(rows[static_cast<std::size_t>(row - first)]);
    Print(BlankToLineEnd());
  }
}

// The spooler's own words, and the one hint that helps with them; the key
// that ends the message is the player's acknowledgement, and the rows are
// then clear for the menu the listing came from.
void SayNotPrinted(const platform::Failure& failure) {
  const platform::Position cursor = Screen().Cursor();
  const std::string words =
      failure.detail.empty() ? std::string("the print spooler refused the job.") : failure.detail;
  std::vector<std::string> rows = NotPrintedRows(words);
  if (SaysNoDefaultDestination(words)) {
    while (rows.size() < kNotPrintedRows) rows.insert(rows.begin(), std::string());
    rows.insert(rows.begin(), "To choose a default printer: lpoptions -d PRINTER");
  }
  Beep();
  ShowAtTheBottom(rows);
  WaitForAnyKey();
  ShowAtTheBottom({});
  Locate(cursor);
}

// What stands on the screen stays until a key, and the dialogue is over.
[[noreturn]] void SayThenLeaveForTheMenu(std::string_view message) {
  SayOnMessageRow(message);
  WaitForAnyKey();
  throw MenuSignal{};
}

// The disk refused the rest of the file.
[[noreturn]] void SayCannotReadOn(const platform::Failure& failure) {
  SayThenLeaveForTheMenu(NamedMessage("Cannot read ", failure, ". Press any key.").View());
}

[[noreturn]] void LeaveUntrapped(const platform::Failure& failure) {
  ClearPage();
  Screen().SetPages(0, 0);
  ClearPage();
  const std::string line = "Untrapped error #" +
                           NumberText(static_cast<float>(failure.code.Number())) +
                           "  has occurred in line" + NumberText(static_cast<float>(failure.line)) +
                           " . Returning to system.";
  PrintLine(line);
  throw platform::ProgramExit{line, 0, platform::kUntrappedStatus};
}

// The reason a failure carries, where its code alone leaves it open.
std::optional<std::string> CarriedReason(platform::Reason reason) {
  switch (reason) {
    case platform::Reason::writeProtected:
      return "it is write-protected";
    case platform::Reason::directory:
      return "it is a directory";
    case platform::Reason::kernelFileSystem:
      return "it is in a kernel file system";
    case platform::Reason::ofTheCode:
      break;
  }
  return std::nullopt;
}

}  // namespace

void SayListingLeftToSpooler() {
  Locate(kMessageRow, 1);
  Print("The listing was handed to lp and may still be printed. Press any key.");
  Print(BlankToLineEnd());
  WaitForAnyKey();
}

std::string FailureReason(const platform::Failure& failure) {
  using namespace platform::failure;
  if (std::optional<std::string> carried = CarriedReason(failure.reason)) return *carried;
  const platform::FailureCode code = failure.code;
  switch (code.Number()) {
    case kBadFileName.Number():
      return "the name is empty";
    case kFileNotFound.Number():
      return "there is no such file";
    case kPathNotFound.Number():
      return "there is no such directory";
    case kPermissionDenied.Number():
      return "permission is denied";
    case kPathFileAccess.Number():
      return "it is not an ordinary file";
    case kBadFileNameSyntax.Number():
      return "the name is too long for the system";
    case kDiskFull.Number():
      return "there is no room left for it";
    case kDeviceIoError.Number():
      return "the disk reported an error";
    case kTooManyFiles.Number():
      return "too many files are open";
    case kOutOfMemory.Number():
      return std::string(kNotEnoughMemory);
    default:
      return "the system refused it (error" + NumberText(static_cast<float>(code.Number())) + ")";
  }
}

std::string_view FailureReason(const platform::Failure& failure, std::string& room) {
  if (failure.code == platform::failure::kOutOfMemory &&
      failure.reason == platform::Reason::ofTheCode) {
    return kNotEnoughMemory;
  }
  room = FailureReason(failure);
  return room;
}

void LeaveUnfinishedFile() {
  if (!KeyboardPresent()) throw UnfinishedSave{};
  static constexpr std::string_view kEnding = " was not saved completely.";
  SayThenLeaveForTheMenu(ShortenedFromLeft(RunState.fileName, kMessageWidth - kEnding.size()) +
                         std::string(kEnding));
}

void RecoverFromFailure(const platform::Failure& failure, FailureSite site) {
  using namespace platform::failure;
  // Without a keyboard nobody can be asked again or press a key: the
  // failure of a name or a device goes to whoever ran the program.
  if (!KeyboardPresent() && site != FailureSite::pageStep && site != FailureSite::dialogue) {
    throw UnansweredFailure{failure, site};
  }
  // Counts too large for the odds are as impossible a game as a division by zero.
  if (failure.code == kDivisionByZero || failure.code == kOverflow) RestartWithSetupMessage();
  if (site == FailureSite::saveNameEntry) return SayCannotSave(failure);
  if (site == FailureSite::printerChoice) return SayCannotPrint(failure);
  if (site == FailureSite::listingEnd && failure.code == kDeviceFault) {
    return SayNotPrinted(failure);
  }
  if (site == FailureSite::savedFileReading) SayCannotReadOn(failure);
  if (failure.code == kBadFileName) throw MenuSignal{};
  if (site == FailureSite::fileNameEntry) {
    if (failure.code == kFileNotFound) return SayFileNotFound();
    return SayCannotOpen(failure);
  }
  if (failure.code == kIllegalFunctionCall && site == FailureSite::pageStep) {
    RunState.page = 0;
    return;
  }
  LeaveUntrapped(failure);
}

}  // namespace console
