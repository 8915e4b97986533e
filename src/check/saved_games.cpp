// SPDX-License-Identifier: MIT
#include "check/saved_games.h"

#include "console/console.h"
#include "console/recovery.h"
#include "console/run_state.h"
#include "game/game_setup.h"
#include "listing/saved_file.h"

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

// A file written in place has its first line blank until all the rest is
// there; an empty file has no first line at all.
void ReadHeading() {
  console::InputChannel& file = RunState.inputChannel;
  const bool empty = Reading([&] { return file.AtEnd(); });
  const std::string line = Reading([&] { return file.ReadLine(); });
  if (!empty && line.find_first_not_of(' ') == std::string::npos) console::LeaveUnfinishedFile();
  const listing::Heading heading = listing::ReadHeadingLine(line);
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
    return listing::GameOfLine(file.ReadLineInPlace());
  });
}

}  // namespace check
