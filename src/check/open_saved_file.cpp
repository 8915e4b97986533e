#include "check/check_steps.h"
#include "platform/failure.h"
#include "platform/line_entry.h"
#include "shell/console.h"
#include "shell/recovery.h"

namespace check {

namespace {

using shell::RunState;

void ShowNameDialogue() {
  shell::ClearPage();
  shell::Locate(10, 1);
  shell::PrintLine(
      shell::CentreText("Enter the name of the data file that contains your numbers:"));
  shell::PrintLine(shell::CentreText("(Press RETURN to quit)"));
}

std::string EnterName() {
  shell::Locate(13, 1);
  shell::Print(shell::CentreText(std::string(40, '_')));
  shell::Print(shell::BlankToLineEnd());
  shell::EndLine();
  shell::Locate(13, 21);
  return platform::ReadText("", false, platform::EntryForm::normal);
}

void OpenNamedFile(std::size_t longestName) {
  if (RunState.fileName.size() > longestName) platform::Raise(platform::failure::kFileNotFound);
  RunState.inputChannel.Close();
  RunState.inputChannel.Open(RunState.fileName);
}

// A missing file brings the name entry back, with the recovery's message.
void OpenByName(std::size_t longestName, bool nameGiven) {
  for (bool ask = !nameGiven;; ask = true) {
    try {
      if (ask) RunState.fileName = EnterName();
      OpenNamedFile(longestName);
      return;
    } catch (const platform::Failure& failure) {
      shell::RecoverFromFailure(failure, shell::FailureSite::fileNameEntry);
    }
  }
}

}  // namespace

void OpenSavedFile(std::size_t longestName) {
  ShowNameDialogue();
  OpenByName(longestName, false);
  shell::ClearPage();
  shell::Locate(3, 1);
  shell::PrintLine(shell::CentreText(RunState.fileName + " is open."));
  shell::EndLine();
}

void ReopenSavedFile() {
  ShowNameDialogue();
  OpenByName(kAnyName, true);
}

}  // namespace check
