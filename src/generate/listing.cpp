/*
 * Asks whether a listing goes to the screen or the printer, opens RunState.outputChannel for it
 * and writes a heading, then a line for each game. OpenListing has to come before WriteGameLine,
 * because it closes the channel of the listing before and opens the new one. Both rely on
 * RunState.toScreen, which decides whether a key pressed during output pauses it.
 */
#include "generate/listing.h"

#include "platform/pc.h"
#include "setup/game_setup.h"
#include "shell/console.h"

namespace generate {

namespace {

using shell::RunState;

// Long enough to read the hint.
constexpr int kHintMilliseconds = 500;

// Other keys are passed over and the wait goes on, so OpenListing can take whatever is not S as
// the printer.
std::string AskForDevice() {
  platform::Keyboard& keyboard = platform::ThePc().keyboard;
  for (;;) {
    RunState.key = keyboard.Wait();
    if (RunState.key == "S" || RunState.key == "s" || RunState.key == "P" || RunState.key == "p") {
      return RunState.key;
    }
  }
}

void OpenScreen() {
  shell::ClearPage();
  shell::Locate(10, 1);
  shell::Beep();
  shell::Print(shell::CentreText("Press any key to pause/continue output."));
  platform::Delay(kHintMilliseconds);
  shell::ClearPage();
  RunState.outputChannel.OpenConsole();
  RunState.toScreen = true;
}

void OpenPrinter() {
  shell::ClearPage();
  shell::Locate(10, 1);
  shell::Print(shell::CentreText("Printing your numbers. Please wait."));
  RunState.outputChannel.OpenPrinter();
}

}  // namespace

void OpenListing() {
  RunState.outputChannel.Close();
  shell::ClearPage();
  // Only OpenScreen sets this to true again, so a key never pauses a printer listing here.
  RunState.toScreen = false;
  shell::Screen().SetCursorVisible(false);
  shell::Locate(10, 1);
  shell::Print(shell::CentreText("Output to <S>creen or <P>rinter?"));
  const std::string device = AskForDevice();
  if (device == "S" || device == "s") {
    OpenScreen();
  } else {
    OpenPrinter();
  }
  shell::Locate(25, 1);
  const setup::GameSetupRecord& game = setup::GameSetup;
  RunState.outputChannel.Write(shell::CentreText(" Pick" + shell::NumberText(game.pickCount) +
                                                 " of" + shell::NumberText(game.highest)));
  RunState.outputChannel.EndLine();
  RunState.outputChannel.EndLine();
}

// The game is taken by value, so the blanks cut here stay in the caller's text. At most two go:
// three leading blanks leave one.
void WriteGameLine(std::string game) {
  for (int i = 0; i < 2 && !game.empty() && game.front() == ' '; ++i) game.erase(0, 1);
  RunState.outputChannel.Write(shell::CentreText(game));
  RunState.outputChannel.EndLine();
  PauseIfKeyPressed();
}

void PauseIfKeyPressed() {
  RunState.key = platform::ThePc().keyboard.Poll();
  if (!RunState.key.empty() && RunState.toScreen) shell::PauseOutput();
}

}  // namespace generate
