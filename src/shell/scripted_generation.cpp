// SPDX-License-Identifier: MIT
#include "shell/scripted_generation.h"

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"
#include "generate/generate_games.h"
#include "generate/random_source.h"
#include "generate/save_games.h"

namespace shell {

using game::GameSetup;

// Works on GameSetup.gamesWanted in place, so after the call it may be lower than what was asked
// for. Zero games return with nothing listed or noted.
void ListNewGames(std::string& notes) {
  // Every run starts from nothing, as the program does.
  generate::RandomSource = {};
  if (GameSetup.gamesWanted == 0) return;
  if (GameSetup.gamesWanted > GameSetup.maxGames) {
    notes += "tirvo: " + console::ToUtf8(generate::CapWarning()) + "\n";
    GameSetup.gamesWanted = GameSetup.maxGames;
  }
  // Taken after the cap, so a capped request is not also reported as games that ran out: 500 cut
  // to 300 counts as short only below 300.
  const float asked = GameSetup.gamesWanted;
  generate::MakeAndListGames();
  if (GameSetup.gamesWanted < asked) {
    notes += std::string("tirvo: ") + generate::kNoOtherGame + "\n";
  }
}

void SaveNewGames(std::string& notes) {
  console::CloseAllFiles();
  console::RunRecovering(console::FailureSite::saveNameEntry, generate::WriteSavedFile);
  // A false answer adds a note and nothing more; the channels are still closed below.
  if (!console::RunState.outputChannel.SaveDurable()) {
    notes += "tirvo: " + console::ToUtf8(console::RunState.fileName) +
             " was replaced but may not yet be on the disk\n";
  }
  console::CloseAllFiles();
}

}  // namespace shell
