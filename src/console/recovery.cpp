#include "console/recovery.h"

#include <string>
#include <string_view>

#include "console/centre_text.h"
#include "console/console_writes.h"
#include "console/get_key.h"
#include "console/message_row.h"
#include "console/number_text.h"
#include "console/pause_output.h"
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

// What a failure to open, write or read a named file means, in plain words.
std::string Reason(int code) {
  using namespace platform::failure;
  switch (code) {
    case kBadFileName:
      return "the name is empty";
    case kFileNotFound:
      return "there is no such file";
    case kPathNotFound:
      return "there is no such directory";
    case kPermissionDenied:
      return "permission is denied";
    case kPathFileAccess:
      return "it is not an ordinary file";
    case kBadFileNameSyntax:
      return "the name is too long for the system";
    case kDiskFull:
      return "there is no room left for it";
    case kDeviceIoError:
      return "the disk reported an error";
    case kTooManyFiles:
      return "too many files are open";
    case kWriteProtected:
      return "it is write-protected";
    case kOutOfMemory:
      return "there is not enough memory";
    default:
      return "the system refused it (error" + NumberText(static_cast<float>(code)) + ")";
  }
}

// The message on the bottom row, with a beep, over whatever stood there.
void SayOnMessageRow(const std::string& message) {
  Beep();
  Locate(kMessageRow, 1);
  Print(message);
  Print(BlankToLineEnd());
}

// "<lead><name>: <reason><ending>", the name shortened so the whole fits.
std::string NamedMessage(std::string_view lead, const std::string& reason,
                         std::string_view ending) {
  const std::size_t fixed = lead.size() + 2 + reason.size() + ending.size();
  const std::size_t room = fixed < kMessageWidth ? kMessageWidth - fixed : 0;
  return std::string(lead) + ShortenedFromLeft(RunState.fileName, room) + ": " + reason +
         std::string(ending);
}

void SayFileNotFound() {
  SayOnMessageRow("This file does not exist in the current or specified directory. Select again.");
}

void SayCannotOpen(int code) {
  SayOnMessageRow(NamedMessage("Cannot open ", Reason(code), ". Select again."));
}

// A file overwritten in place that failed half-way may hold a mix of old
// and new: the player must know.
void SayCannotSave(int code) {
  const bool damaged = RunState.outputChannel.SaveDamaged();
  SayOnMessageRow(NamedMessage("Cannot save to ", Reason(code),
                               damaged ? ". It may be damaged." : ". Select again."));
}

void SayCannotPrint(int code) {
  using platform::failure::kDeviceUnavailable;
  SayOnMessageRow(code == kDeviceUnavailable
                      ? "Cannot print: no lp command can be run (Debian package cups-client)."
                      : "Cannot print: " + Reason(code) + ".");
}

// The spooler's own words, and the one hint that helps with them; the key
// that ends the message is the player's acknowledgement, and the rows are
// then clear for the menu the listing came from.
void SayNotPrinted(const platform::Failure& failure) {
  const platform::Position cursor = Screen().Cursor();
  static constexpr std::string_view kLead = "Not printed: ";
  static constexpr std::string_view kEnding = " Press any key.";
  const std::string words =
      failure.detail.empty() ? std::string("the print spooler refused the job.") : failure.detail;
  if (words.find("default destination") != std::string::npos) {
    Locate(kMessageRow - 1, 1);
    Print("To choose a default printer: lpoptions -d PRINTER");
    Print(BlankToLineEnd());
  }
  SayOnMessageRow(std::string(kLead) +
                  ShortenedFromRight(words, kMessageWidth - kLead.size() - kEnding.size()) +
                  std::string(kEnding));
  GetKey();
  for (int row = kMessageRow - 1; row <= kMessageRow; ++row) {
    Locate(row, 1);
    Print(BlankToLineEnd());
  }
  Locate(cursor.row, cursor.column);
}

// What stands on the screen stays until a key, and the dialogue is over.
[[noreturn]] void SayThenLeaveForTheMenu(const std::string& message) {
  SayOnMessageRow(message);
  GetKey();
  throw MenuSignal{};
}

// The disk refused the rest of the file.
[[noreturn]] void SayCannotReadOn(int code) {
  SayThenLeaveForTheMenu(NamedMessage("Cannot read ", Reason(code), ". Press any key."));
}

[[noreturn]] void LeaveUntrapped(const platform::Failure& failure) {
  ClearPage();
  Screen().SetPages(0, 0);
  ClearPage();
  const std::string line = "Untrapped error #" + NumberText(static_cast<float>(failure.code)) +
                           "  has occurred in line" + NumberText(static_cast<float>(failure.line)) +
                           " . Returning to system.";
  PrintLine(line);
  throw platform::ProgramExit{line, 0, platform::kUntrappedStatus};
}

}  // namespace

void LeaveUnfinishedFile() {
  static constexpr std::string_view kEnding = " was not saved completely.";
  SayThenLeaveForTheMenu(ShortenedFromLeft(RunState.fileName, kMessageWidth - kEnding.size()) +
                         std::string(kEnding));
}

void RecoverFromFailure(const platform::Failure& failure, FailureSite site) {
  using namespace platform::failure;
  // Counts too large for the odds are as impossible a game as a division by zero.
  if (failure.code == kDivisionByZero || failure.code == kOverflow) RestartWithSetupMessage();
  if (site == FailureSite::saveNameEntry) return SayCannotSave(failure.code);
  if (site == FailureSite::printerChoice) return SayCannotPrint(failure.code);
  if (site == FailureSite::listingEnd && failure.code == kDeviceFault) {
    return SayNotPrinted(failure);
  }
  if (site == FailureSite::savedFileReading) SayCannotReadOn(failure.code);
  if (failure.code == kBadFileName) throw MenuSignal{};
  if (site == FailureSite::fileNameEntry) {
    if (failure.code == kFileNotFound) return SayFileNotFound();
    return SayCannotOpen(failure.code);
  }
  if (failure.code == kIllegalFunctionCall && site == FailureSite::pageStep) {
    RunState.page = 0;
    return;
  }
  LeaveUntrapped(failure);
}

}  // namespace console
