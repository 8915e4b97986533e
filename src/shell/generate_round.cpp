// SPDX-License-Identifier: MIT
#include "shell/generate_round.h"

#include "generate/generate_games.h"
#include "generate/results_menu.h"
#include "setup/run_game_setup.h"

namespace shell {

// One loop for the whole game run, so that any number of rounds leaves the
// stack where one round leaves it.
void RunGenerateRound() {
  bool sameSetup = false;
  for (;;) {
    if (!sameSetup && !setup::RunGameSetup()) return;
    setup::AskGamesWanted();
    generate::GenerateGames();
    if (generate::ResultsMenu() == generate::ResultsChoice::quit) return;
    sameSetup = setup::AskSameSetup();
  }
}

}  // namespace shell
