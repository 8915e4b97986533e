#include "console/recovery.h"

#include <string>

#include "console/console_writes.h"
#include "console/message_row.h"
#include "console/number_text.h"
#include "console/pause_output.h"
#include "console/run_state.h"

namespace console {

namespace {

[[noreturn]] void RestartWithSetupMessage() {
  Locate(kMessageRow, 1);
  PrintLine("***ERROR: Bad Setup parameters. Press any key to start again.");
  PauseOutput();
  throw RestartSignal{};
}

void SayFileNotFound() {
  Beep();
  Locate(kMessageRow, 1);
  Print("This file does not exist in the current or specified directory. Select again.");
}

[[noreturn]] void LeaveUntrapped(const platform::Failure& failure) {
  ClearPage();
  Screen().SetPages(0, 0);
  ClearPage();
  const std::string line = "Untrapped error #" + NumberText(static_cast<float>(failure.code)) +
                           "  has occurred in line" + NumberText(static_cast<float>(failure.line)) +
                           " . Returning to system.";
  PrintLine(line);
  throw platform::ProgramExit{line};
}

}  // namespace

void RecoverFromFailure(const platform::Failure& failure, FailureSite site) {
  using namespace platform::failure;
  if (failure.code == kDivisionByZero) RestartWithSetupMessage();
  if (failure.code == kFileNotFound && site == FailureSite::fileNameEntry) return SayFileNotFound();
  if (failure.code == kBadFileName) throw MenuSignal{};
  if (failure.code == kIllegalFunctionCall && site == FailureSite::pageStep) {
    RunState.page = 0;
    return;
  }
  LeaveUntrapped(failure);
}

}  // namespace console
