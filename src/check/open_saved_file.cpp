#include "check/open_saved_file.h"

#include "console/console.h"
#include "console/recovery.h"
#include "platform/failure.h"
#include "platform/line_entry.h"

namespace check {

namespace {

using console::RunState;

void ShowNameDialogue() {
  console::ClearPage();
  console::Locate(10, 1);
  console::PrintLine(
      console::CentreText("Enter the name of the data file that contains your numbers:"));
  console::PrintLine(console::CentreText("(Press RETURN to quit)"));
}

std::string EnterName() {
  console::Locate(13, 1);
  console::Print(console::CentreText(std::string(40, '_')));
  console::Print(console::BlankToLineEnd());
  console::EndLine();
  console::Locate(13, 21);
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
      console::RecoverFromFailure(failure, console::FailureSite::fileNameEntry);
    }
  }
}

}  // namespace

void OpenSavedFile(std::size_t longestName) {
  ShowNameDialogue();
  OpenByName(longestName, false);
  console::ClearPage();
  console::Locate(3, 1);
  console::PrintLine(console::CentreText(RunState.fileName + " is open."));
  console::EndLine();
}

void ReopenSavedFile() {
  ShowNameDialogue();
  OpenByName(kAnyName, true);
}

}  // namespace check
