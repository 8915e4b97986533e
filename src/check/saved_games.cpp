#include "check/saved_games.h"

#include "console/pc_services.h"
#include "console/run_state.h"
#include "generate/saved_file.h"
#include "setup/game_setup.h"

namespace check {

using console::RunState;

void ReadHeading() {
  const generate::Heading heading = generate::ReadHeadingLine(RunState.inputChannel.ReadLine());
  setup::GameSetup.highest = heading.highest;
  setup::GameSetup.pickCount = heading.pickCount;
}

// Skipping is a step boundary too: a long file without games still gives
// way to a break key.
std::optional<std::string> NextGame() {
  while (!RunState.inputChannel.AtEnd()) {
    console::CheckForBreak();
    if (std::optional<std::string> game = generate::GameOfLine(RunState.inputChannel.ReadLine())) {
      return game;
    }
  }
  return std::nullopt;
}

}  // namespace check
