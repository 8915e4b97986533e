#include <string>

#include "generate/generator.h"
#include "odds/combinations.h"
#include "odds/odds_report.h"
#include "platform/line_entry.h"
#include "platform/pc.h"
#include "setup/game_setup.h"
#include "shell/console.h"

namespace setup {

namespace {

using platform::EntryForm;
using platform::ReadNumber;
using shell::Print;
using shell::PrintNumber;

// A number the 4-character game field cannot hold would be listed, saved
// and compared as another number.
bool FitsAGameField(float number) {
  return shell::NumberText(number).size() <= 4;
}

// False when the player quits with 0.
bool AskHighest() {
  for (;;) {
    const float highest =
        ReadNumber("Highest valid number in game (Enter 0 to quit)", EntryForm::normal);
    if (highest == 0) return false;
    if (FitsAGameField(highest)) {
      GameSetup.highest = highest;
      return true;
    }
    shell::Locate(platform::LastEntryRow(), 1);
    shell::ReAskOnSameRow();
  }
}

void AskLowest() {
  Print("Lowest valid number [0/1]?");
  platform::Keyboard& keyboard = platform::ThePc().keyboard;
  do {
    shell::RunState.key = keyboard.Wait();
  } while (shell::RunState.key != "0" && shell::RunState.key != "1");
  GameSetup.lowest = shell::RunState.key == "1" ? 1.0F : 0.0F;
  PrintNumber(GameSetup.lowest);
  shell::EndLine();
}

void AskPickCount() {
  for (;;) {
    Print("Pick how many out of");
    PrintNumber(GameSetup.highest - GameSetup.lowest + 1);
    Print("[1-10]");
    const float pickCount = ReadNumber("", EntryForm::staying);
    if (pickCount >= 1 && pickCount <= 10) {
      GameSetup.pickCount = pickCount;
      shell::EndLine();
      return;
    }
    shell::ReAskOnSameRow();
  }
}

void AskRepeats() {
  const std::string answer = shell::AskYesNo(
      "Can the same number appear more than once per game [Y/N]? ", shell::OtherKeys::beep);
  GameSetup.allowRepeats = answer == "y" ? 1.0F : 0.0F;
}

void CapGamesAtTheCombinations() {
  GameSetup.poolSize = GameSetup.highest - GameSetup.lowest + 1;
  GameSetup.drawCount = GameSetup.pickCount;
  odds::CountCombinations();
  GameSetup.maxGames = 100;
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(GameSetup.combinations);
  }
}

void OfferOdds() {
  shell::EndLine();
  if (shell::AskYesNo("Do you want odds [Y/N]? ", shell::OtherKeys::beep) == "y") odds::ShowOdds();
}

void OfferWheel() {
  shell::EndLine();
  if (shell::AskYesNo("Do you want to Wheel some numbers [Y/N]? ", shell::OtherKeys::ignore) ==
      "y") {
    SetUpWheel();
  } else {
    GameSetup.wheelCount = 0;
  }
}

// Every question about the game; false when the player quits at the first.
bool AskAboutTheGame() {
  shell::ClearPage();
  if (!AskHighest()) return false;
  AskLowest();
  AskPickCount();
  AskRepeats();
  CapGamesAtTheCombinations();
  OfferOdds();
  OfferWheel();
  return true;
}

}  // namespace

void AskGamesWanted() {
  shell::EndLine();
  GameSetup.gamesWanted = ReadNumber("How many games shall we play", EntryForm::normal);
}

bool AskSameSetup() {
  for (;;) {
    shell::Locate(25, 1);
    Print(shell::CentreText("Same setup [Y/N]?"));
    Print(shell::BlankToLineEnd());
    const std::string key = shell::GetKey();
    if (key == "y") {
      shell::ClearPage();
      return true;
    }
    if (key == "n") return false;
  }
}

// One loop for the whole game run, so that any number of rounds leaves the
// stack where one round leaves it.
void RunGameSetup() {
  bool sameSetup = false;
  for (;;) {
    if (!sameSetup && !AskAboutTheGame()) return;
    AskGamesWanted();
    generate::GenerateGames();
    if (generate::ResultsMenu() == generate::ResultsChoice::quit) return;
    sameSetup = AskSameSetup();
  }
}

}  // namespace setup
