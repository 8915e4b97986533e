// SPDX-License-Identifier: MIT
#include "listing/listing.h"

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"

namespace listing {

namespace {

using console::RunState;

// Long enough to read the hint.
constexpr int kHintMilliseconds = 500;
// Where the screen says what the listing does meanwhile.
constexpr int kHintRow = 10;

void OpenScreen() {
  console::ClearPage();
  console::Locate(kHintRow, 1);
  console::Beep();
  console::Print(console::CentreText("Press any key to pause/continue output."));
  console::Delay(kHintMilliseconds);
  console::ClearPage();
  RunState.outputChannel.OpenConsole();
  RunState.toScreen = true;
}

void OpenPrinter() {
  console::ClearPage();
  console::Locate(kHintRow, 1);
  console::Print(console::CentreText("Printing your numbers. Please wait."));
  RunState.outputChannel.OpenPrinter();
}

// The screen, when the player asks for it.
bool ChoseScreen() {
  console::Locate(10, 1);
  console::Print(console::CentreText("Output to <S>creen or <P>rinter?"));
  const std::string device = console::GetRawKeyAmong("SsPp");
  return device == "S" || device == "s";
}

// False when the printer cannot be used: the page is cleared and row 25
// says why, for the question to be asked again. Without a keyboard there is
// nobody to ask: the listing is printed.
bool OpenDevice() {
  if (console::KeyboardPresent() && ChoseScreen()) {
    OpenScreen();
    return true;
  }
  return console::RunRecovering(console::FailureSite::printerChoice, OpenPrinter,
                                console::ClearPage);
}

}  // namespace

void OpenListing() {
  RunState.outputChannel.Close();
  console::ClearPage();
  RunState.toScreen = false;
  console::Screen().SetCursorVisible(false);
  while (!OpenDevice()) {
  }
  console::Locate(console::kMessageRow, 1);
  const game::GameSetupRecord& game = game::GameSetup;
  RunState.outputChannel.Write(console::CentreText(" Pick" + console::NumberText(game.pickCount) +
                                                   " of" + console::NumberText(game.highest)));
  RunState.outputChannel.EndLine();
  RunState.outputChannel.EndLine();
}

namespace {

// Nothing prints any more once the printer failed: "Please wait." would say
// otherwise.
void BlankTheHint() {
  const console::Position cursor = console::Screen().Cursor();
  console::Locate(kHintRow, 1);
  console::Print(console::BlankToLineEnd());
  console::Locate(cursor);
}

}  // namespace

bool FinishListing() {
  console::OutputChannel& channel = RunState.outputChannel;
  if (!channel.IsOpen() || channel.ToConsole()) return true;
  return console::RunRecovering(
      console::FailureSite::listingEnd, [&] { channel.Close(); }, BlankTheHint);
}

void WriteGameLine(std::string_view game) {
  for (int i = 0; i < 2 && !game.empty() && game.front() == ' '; ++i) game.remove_prefix(1);
  console::CentredLine line;
  RunState.outputChannel.Write(line.Of({game}));
  RunState.outputChannel.EndLine();
  PauseIfKeyPressed();
}

void PauseIfKeyPressed() {
  if (!console::PollKey().empty() && RunState.toScreen) console::PauseOutput();
}

}  // namespace listing
