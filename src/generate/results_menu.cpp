// SPDX-License-Identifier: MIT
#include "generate/results_menu.h"

#include "console/console.h"
#include "game/game_setup.h"
#include "generate/save_games.h"
#include "listing/listing.h"

namespace generate {

namespace {

using console::RunState;

// Lists the games kept in RunState.games without drawing new ones, and asks for the device again.
// gamesWanted is the count really made, since MakeAndListGames lowers it when the search gives up.
void RepeatListing() {
  listing::OpenListing();
  for (int i = 1; static_cast<float>(i) <= game::GameSetup.gamesWanted; ++i) {
    listing::WriteGameLine(RunState.games[static_cast<std::size_t>(i)]);
  }
  console::OutputChannel& channel = RunState.outputChannel;
  channel.EndLine();
  channel.Write(
      console::CentreText("Computer's rating:" + console::NumberText(RunState.computerRating)));
  channel.EndLine();
  listing::FinishListing();
}

}  // namespace

ResultsChoice ResultsMenu() {
  for (;;) {
    console::ShowMessageRow("<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit");
    // A key that is no choice only reads the next one. After R or S the inner loop ends, so the
    // outer one shows the menu row again.
    for (bool redraw = false; !redraw;) {
      const std::string key = console::GetKey();
      if (key == "m") return ResultsChoice::moreGames;
      if (key == "q") return ResultsChoice::quit;
      if (key == "r") RepeatListing();
      if (key == "s") SaveGames();
      redraw = key == "r" || key == "s";
    }
  }
}

}  // namespace generate
