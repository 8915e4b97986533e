#include "check/check_steps.h"
#include "generate/listing.h"
#include "platform/pc.h"
#include "setup/game_setup.h"
#include "shell/console.h"

namespace check {

namespace {

using shell::RunState;

// Written in one run to the listing: the channel's own "move to column"
// ends each line, on the screen and on paper alike.
void WriteHeader() {
  platform::OutputChannel& listing = RunState.outputChannel;
  listing.Write(shell::CentreText(NumbersLine1()));
  listing.MoveToColumn(1);
  listing.Write(shell::CentreText(NumbersLine2()));
  listing.MoveToColumn(2);
  listing.MoveToColumn(1);
  listing.Write(shell::CentreText(std::string(kCheckingFor) + RunState.fileName));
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
  RunState.outputChannel.Write(shell::CentreText(" " + game + " " + std::string(6, ' ') +
                                                 shell::NumberText(matches) + " Matches"));
  RunState.outputChannel.EndLine();
  generate::PauseIfKeyPressed();
}

}  // namespace

void CheckForWinners() {
  ReadHeading();
  generate::OpenListing();
  WriteHeader();
  platform::ThePc().keyboard.LoadSoftKey(F10Text());
  while (std::optional<std::string> game = NextGame()) WriteMatchLine(*game);
  RunState.outputChannel.EndLine();
  shell::Locate(25, 1);
  shell::Print(shell::CentreText("Press any key to return to opening menu."));
  shell::PauseOutput();
}

}  // namespace check
