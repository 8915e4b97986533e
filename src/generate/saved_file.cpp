/*
 * Writes the run's games to a disk file and takes the lines of such a file apart again. SaveGames
 * asks for a name, sends HeadingLine's text and then one GameLine per game through the run's
 * output channel, and commits before it reports completion. ReadHeadingLine and GameOfLine go the
 * other way on a line the caller supplies, the first overwriting the highest and pickCount that
 * SaveGames writes out.
 */
#include "generate/saved_file.h"

#include <algorithm>

#include "generate/listing.h"
#include "platform/line_entry.h"
#include "setup/game_setup.h"
#include "shell/console.h"

namespace generate {

namespace {
constexpr std::size_t kPrintZone = 14;
}

std::string HeadingLine(float highest, float pickCount) {
  std::string line = shell::NumberText(highest) + " ";
  // Rounds up to the next zone even from an exact fit: 4 characters become 14, but 14 become 28.
  line.resize((line.size() / kPrintZone + 1) * kPrintZone, ' ');
  return line + shell::NumberText(pickCount) + " ";
}

std::string GameLine(const std::string& game) {
  return '"' + game + '"';
}

namespace {

// The next blank-separated word from `at` on, as a number.
float NextNumber(std::string_view line, std::size_t& at) {
  const std::size_t start = std::min(line.find_first_not_of(' ', at), line.size());
  at = std::min(line.find(' ', start), line.size());
  return platform::ParseNumber(line.substr(start, at - start)).value_or(0.0F);
}

}  // namespace

void ReadHeadingLine(std::string_view line) {
  std::size_t at = 0;
  setup::GameSetup.highest = NextNumber(line, at);
  setup::GameSetup.pickCount = NextNumber(line, at);
}

std::optional<std::string> GameOfLine(std::string_view line) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(open + 1);
  // With no closing quote, find gives npos and only the length limit and the line's end cut the
  // text.
  return std::string(rest.substr(0, std::min(rest.find('"'), kLongestGame)));
}

void SaveGames() {
  using shell::RunState;
  shell::ClearPage();
  shell::Locate(10, 20);
  RunState.fileName =
      platform::ReadText("Filename (Default TIRVO.DTA):", false, platform::EntryForm::normal);
  shell::CloseAllFiles();
  if (RunState.fileName.empty()) RunState.fileName = kDefaultFileName;
  platform::OutputChannel& file = RunState.outputChannel;
  file.OpenFile(RunState.fileName);
  shell::ClearPage();
  shell::Locate(10, 20);
  shell::PrintLine("Saving your numbers to " + RunState.fileName + ". Please wait.");
  shell::Locate(24, 80);
  file.Write(HeadingLine(setup::GameSetup.highest, setup::GameSetup.pickCount));
  file.EndLine();
  // Games are stored from index 1; a gamesWanted below 1 leaves a file with the heading alone.
  for (int i = 1; static_cast<float>(i) <= setup::GameSetup.gamesWanted; ++i) {
    file.Write(GameLine(RunState.games[static_cast<std::size_t>(i)]));
    file.EndLine();
  }
  // Only a save that is on disk is reported as done.
  file.Commit();
  shell::Locate(12, 1);
  shell::Print(shell::CentreText("Save completed."));
}

}  // namespace generate
