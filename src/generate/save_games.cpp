#include "generate/save_games.h"

#include <string>

#include "console/console.h"
#include "generate/saved_file.h"
#include "platform/line_entry.h"
#include "setup/game_setup.h"

namespace generate {

using console::RunState;
using setup::GameSetup;

void SaveGames() {
  console::ClearPage();
  console::Locate(10, 20);
  RunState.fileName =
      platform::ReadText(std::string("Filename (Default ") + kDefaultFileName + "):", false,
                         platform::EntryForm::normal);
  console::CloseAllFiles();
  if (RunState.fileName.empty()) RunState.fileName = kDefaultFileName;
  platform::OutputChannel& file = RunState.outputChannel;
  file.OpenFile(RunState.fileName);
  console::ClearPage();
  console::Locate(10, 20);
  console::PrintLine("Saving your numbers to " + RunState.fileName + ". Please wait.");
  console::Locate(24, 80);
  file.Write(HeadingLine(GameSetup.highest, GameSetup.pickCount));
  file.EndLine();
  for (int i = 1; static_cast<float>(i) <= GameSetup.gamesWanted; ++i) {
    file.Write(GameLine(RunState.games[static_cast<std::size_t>(i)]));
    file.EndLine();
  }
  // Only a save that is on disk is reported as done.
  file.Commit();
  console::Locate(12, 1);
  console::Print(console::CentreText("Save completed."));
}

}  // namespace generate
