// SPDX-License-Identifier: MIT
#include "check/check_for_winners.h"

#include "check/saved_games.h"
#include "check/winning_fields.h"
#include "check/winning_lines.h"
#include "console/console.h"
#include "listing/listing.h"

namespace check {

namespace {

using console::RunState;

// The name shortened so that the line fits one row.
std::string CheckingLine() {
  static constexpr std::string_view kCheckingFor = "Checking for winners in ";
  const std::size_t room = console::kScreenColumns - kCheckingFor.size();
  return std::string(kCheckingFor) + console::ShortenedFromLeft(RunState.fileName, room);
}

// Written in one run to the listing: the channel's own "move to column"
// ends each line, on the screen and on paper alike.
void WriteHeader() {
  console::OutputChannel& listing = RunState.outputChannel;
  listing.Write(console::CentreText(NumbersLine1()));
  listing.MoveToColumn(1);
  listing.Write(console::CentreText(NumbersLine2()));
  listing.MoveToColumn(2);
  listing.MoveToColumn(1);
  listing.Write(console::CentreText(CheckingLine()));
  listing.EndLine();
  listing.EndLine();
}

void WriteMatchLine(std::string_view game, const WinningFields& winning) {
  const std::string matches = console::NumberText(static_cast<float>(winning.CountIn(game)));
  console::CentredLine line;
  RunState.outputChannel.Write(line.Of({" ", game, "       ", matches, " Matches"}));
  RunState.outputChannel.EndLine();
  listing::PauseIfKeyPressed();
}

}  // namespace

bool ListMatches() {
  ReadHeading();
  listing::OpenListing();
  WriteHeader();
  console::LoadSoftKey(F10Text());
  const WinningFields winning(std::span(RunState.winningNumbers)
                                  .subspan(1, static_cast<std::size_t>(RunState.winningCount)));
  while (std::optional<std::string_view> game = NextGame()) WriteMatchLine(*game, winning);
  RunState.outputChannel.EndLine();
  return listing::FinishListing();
}

void CheckForWinners() {
  // A listing that failed at its end returns without the prompt.
  if (!ListMatches()) return;
  console::Locate(console::kMessageRow, 1);
  console::Print(console::CentreText("Press any key to return to opening menu."));
  console::PauseOutput();
}

}  // namespace check
