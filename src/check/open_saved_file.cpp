// SPDX-License-Identifier: MIT
#include "check/open_saved_file.h"

#include "console/console.h"
#include "console/recovery.h"

namespace check {

namespace {

using console::RunState;

// Asks for a file name until the input channel opens that file, and leaves the name in
// RunState.fileName. OpenSavedFile asks at once and confirms on a cleared page; ReopenSavedFile
// tries the stored name first and asks only when that fails.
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
  // Back to the start of the field: 40 underscores centred on 80 columns begin at column 21.
  console::Locate(13, 21);
  return console::ReadText("", false, console::EntryForm::normal);
}

void OpenNamedFile() {
  RunState.inputChannel.Close();
  RunState.inputChannel.Open(RunState.fileName);
}

// A name that does not open brings the name entry back, with the recovery's
// message.
void OpenByName(bool nameGiven) {
  // A given name is tried once; after a failure ask is true, so each further round reads a new
  // name.
  for (bool ask = !nameGiven;; ask = true) {
    const auto open = [ask] {
      if (ask) RunState.fileName = EnterName();
      OpenNamedFile();
    };
    if (console::RunRecovering(console::FailureSite::fileNameEntry, open)) return;
  }
}

}  // namespace

void OpenSavedFile() {
  static constexpr std::string_view kIsOpen = " is open.";
  ShowNameDialogue();
  OpenByName(false);
  console::ClearPage();
  console::Locate(3, 1);
  // Room is kept for the suffix, so a long name is shortened and the line still fits one row.
  const std::size_t room = console::kScreenColumns - kIsOpen.size();
  console::PrintLine(console::CentreText(console::ShortenedFromLeft(RunState.fileName, room) +
                                         std::string(kIsOpen)));
  console::EndLine();
}

void ReopenSavedFile() {
  ShowNameDialogue();
  OpenByName(true);
}

}  // namespace check
