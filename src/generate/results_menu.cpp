#include "generate/generator.h"
#include "generate/listing.h"
#include "generate/saved_file.h"
#include "setup/game_setup.h"
#include "shell/console.h"

namespace generate {

namespace {

using shell::RunState;

void RepeatListing() {
  OpenListing();
  for (int i = 1; static_cast<float>(i) <= setup::GameSetup.gamesWanted; ++i) {
    WriteGameLine(RunState.games[static_cast<std::size_t>(i)]);
  }
  platform::OutputChannel& channel = RunState.outputChannel;
  channel.EndLine();
  channel.Write(
      shell::CentreText("Computer's rating:" + shell::NumberText(RunState.computerRating)));
  channel.EndLine();
}

}  // namespace

ResultsChoice ResultsMenu() {
  for (;;) {
    shell::ShowMessageRow("<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit");
    for (bool redraw = false; !redraw;) {
      const std::string key = shell::GetKey();
      if (key == "m") return ResultsChoice::moreGames;
      if (key == "q") return ResultsChoice::quit;
      if (key == "r") RepeatListing();
      if (key == "s") SaveGames();
      redraw = key == "r" || key == "s";
    }
  }
}

}  // namespace generate
