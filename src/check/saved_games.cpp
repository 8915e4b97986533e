#include "check/saved_games.h"

#include "console/recovery.h"
#include "console/run_state.h"
#include "game/game_setup.h"
#include "generate/saved_file.h"

namespace check {

using console::RunState;

namespace {

// A saved file that the disk stops giving is said, and the dialogue ends:
// the recovery never resumes a read, so `value` is always what was read.
template <typename Read>
auto Reading(Read read) {
  decltype(read()) value{};
  console::RunRecovering(console::FailureSite::savedFileReading, [&] { value = read(); });
  return value;
}

}  // namespace

void ReadHeading() {
  const generate::Heading heading =
      generate::ReadHeadingLine(Reading([] { return RunState.inputChannel.ReadLine(); }));
  game::GameSetup.highest = heading.highest;
  game::GameSetup.pickCount = heading.pickCount;
}

// Lines without a double quote hold no game; the channel passes over them
// a block at a time, and every block it reads is a step boundary, so a long
// file without games still gives way to a break key.
std::optional<std::string_view> NextGame() {
  return Reading([]() -> std::optional<std::string_view> {
    console::InputChannel& file = RunState.inputChannel;
    if (!file.SkipLinesWithout('"')) return std::nullopt;
    return generate::GameOfLine(file.ReadLineInPlace());
  });
}

}  // namespace check
