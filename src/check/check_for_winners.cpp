#include "check/check_for_winners.h"

#include "check/saved_games.h"
#include "check/winning_numbers.h"
#include "console/console.h"
#include "console/pc_services.h"
#include "generate/listing.h"

namespace check {

namespace {

using console::RunState;

// The name shortened so that the line fits one row.
std::string CheckingLine() {
  static constexpr std::string_view kCheckingFor = "Checking for winners in ";
  const std::size_t room = platform::TextScreen::kColumns - kCheckingFor.size();
  return std::string(kCheckingFor) + console::ShortenedFromLeft(RunState.fileName, room);
}

// Written in one run to the listing: the channel's own "move to column"
// ends each line, on the screen and on paper alike.
void WriteHeader() {
  platform::OutputChannel& listing = RunState.outputChannel;
  listing.Write(console::CentreText(NumbersLine1()));
  listing.MoveToColumn(1);
  listing.Write(console::CentreText(NumbersLine2()));
  listing.MoveToColumn(2);
  listing.MoveToColumn(1);
  listing.Write(console::CentreText(CheckingLine()));
  listing.EndLine();
  listing.EndLine();
}

// A winning number counts where it stands between blanks, so 7 is never
// found inside 17; the blanks added around the game let the first and the
// last field count too.
int CountMatches(const std::string& game) {
  const std::string fields = " " + game + " ";
  int matches = 0;
  for (int slot = 1; slot <= RunState.winningCount; ++slot) {
    const std::string& number = RunState.winningNumbers[static_cast<std::size_t>(slot)];
    if (fields.find(" " + number + " ") != std::string::npos) ++matches;
  }
  return matches;
}

void WriteMatchLine(const std::string& game) {
  const float matches = static_cast<float>(CountMatches(game));
  RunState.outputChannel.Write(console::CentreText(" " + game + " " + std::string(6, ' ') +
                                                   console::NumberText(matches) + " Matches"));
  RunState.outputChannel.EndLine();
  generate::PauseIfKeyPressed();
}

}  // namespace

void CheckForWinners() {
  ReadHeading();
  generate::OpenListing();
  WriteHeader();
  console::LoadSoftKey(F10Text());
  while (std::optional<std::string> game = NextGame()) WriteMatchLine(*game);
  RunState.outputChannel.EndLine();
  if (!generate::FinishListing()) return;
  console::Locate(console::kMessageRow, 1);
  console::Print(console::CentreText("Press any key to return to opening menu."));
  console::PauseOutput();
}

}  // namespace check
