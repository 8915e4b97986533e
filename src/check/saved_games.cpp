#include "check/check_steps.h"
#include "generate/saved_file.h"
#include "platform/pc.h"
#include "shell/console.h"

namespace check {

using shell::RunState;

void ReadHeading() {
  generate::ReadHeadingLine(RunState.inputChannel.ReadLine());
}

// Skipping is a step boundary too: a long file without games still gives
// way to a break key.
std::optional<std::string> NextGame() {
  while (!RunState.inputChannel.AtEnd()) {
    platform::ThePc().keyboard.CheckForBreak();
    if (std::optional<std::string> game = generate::GameOfLine(RunState.inputChannel.ReadLine())) {
      return game;
    }
  }
  return std::nullopt;
}

}  // namespace check
