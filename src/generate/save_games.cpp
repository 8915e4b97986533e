// SPDX-License-Identifier: MIT
#include "generate/save_games.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"
#include "listing/saved_file.h"

namespace generate {

namespace {

using console::RunState;
using game::GameSetup;

// One literal, not pieces joined at run time: the optimiser stores the pieces
// of a joined text in 16-byte blocks, and a block that ends inside a word reads
// as a misspelling to the package's checks.
constexpr std::string_view kNamePrompt = "Filename (Default TIRVO.DTA):";
static_assert(kNamePrompt.substr(18, kNamePrompt.size() - 20) == listing::kDefaultFileName);

// Nothing when the player leaves the entry with Esc.
std::optional<std::string> EnterName() {
  console::Locate(10, 20);
  return console::ReadCancellableText(std::string(kNamePrompt), console::EntryForm::normal);
}

// From column 20 the line may wrap onto row 11, but row 12 is the
// completion's: a longer name is shortened from the left.
std::string SavingLine() {
  static constexpr std::string_view kLead = "Saving your numbers to ";
  static constexpr std::string_view kEnding = ". Please wait.";
  constexpr std::size_t kRoom = 2 * console::kScreenColumns - 19 - kLead.size() - kEnding.size();
  return std::string(kLead) + console::ShortenedFromLeft(RunState.fileName, kRoom) +
         std::string(kEnding);
}

// Another save holds the file: said once the wait has lasted a second, on
// the bottom row, until the save can go on or a break key ends the wait.
void SayWaiting() {
  static constexpr std::string_view kLead = "Waiting for another save of ";
  const std::size_t room = console::kScreenColumns - 1 - kLead.size() - 1;
  console::Locate(console::kMessageRow, 1);
  console::Print(std::string(kLead) + console::ShortenedFromLeft(RunState.fileName, room) + ".");
  console::Print(console::BlankToLineEnd());
}

// The file holds the games, but the directory's record of its new name may
// still be only in memory: a crash now could bring the old file back.
void WarnIfNotYetOnDisk() {
  if (RunState.outputChannel.SaveDurable()) return;
  static constexpr std::string_view kWarning =
      " was replaced but may not yet be on the disk. Press any key.";
  const std::size_t room = console::kScreenColumns - 1 - kWarning.size();
  console::Beep();
  console::Locate(console::kMessageRow, 1);
  console::Print(console::ShortenedFromLeft(RunState.fileName, room) + std::string(kWarning));
  console::WaitForAnyKey();
}

}  // namespace

void WriteSavedFile() {
  console::OutputChannel& file = RunState.outputChannel;
  file.OpenFile(RunState.fileName, SayWaiting);
  console::ClearPage();
  console::Locate(10, 20);
  console::PrintLine(SavingLine());
  console::Locate(24, 80);
  file.Write(listing::HeadingLine(GameSetup.highest, GameSetup.pickCount));
  file.EndLine();
  for (int i = 1; static_cast<float>(i) <= GameSetup.gamesWanted; ++i) {
    file.Write(listing::GameLine(RunState.games[static_cast<std::size_t>(i)]));
    file.EndLine();
  }
  // Only a save that is on disk is reported as done.
  file.Commit();
}

void SaveGames() {
  console::ClearPage();
  for (;;) {
    const std::optional<std::string> name = EnterName();
    console::CloseAllFiles();
    if (!name) return console::ClearPage();
    RunState.fileName = name->empty() ? std::string(listing::kDefaultFileName) : *name;
    if (console::RunRecovering(console::FailureSite::saveNameEntry, WriteSavedFile,
                               console::ClearPage)) {
      break;
    }
  }
  console::Locate(12, 1);
  console::Print(console::CentreText("Save completed."));
  WarnIfNotYetOnDisk();
}

}  // namespace generate
