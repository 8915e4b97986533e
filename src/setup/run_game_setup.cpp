// SPDX-License-Identifier: MIT
#include "setup/run_game_setup.h"

#include <string>

#include "console/console.h"
#include "game/game_setup.h"
#include "odds/odds_report.h"
#include "setup/game_cap.h"
#include "setup/game_field.h"
#include "setup/setup_rules.h"
#include "setup/wheel.h"

namespace setup {

namespace {

using console::EntryForm;
using console::Print;
using console::PrintNumber;
using console::ReadNumber;
using game::GameSetup;

// False when the player quits with 0.
bool AskHighest() {
  for (;;) {
    const float highest =
        ReadNumber("Highest valid number in game (Enter 0 to quit)", EntryForm::normal);
    // Zero is tested before the field check and before the store, so quitting leaves the earlier
    // highest number in GameSetup.
    if (highest == 0) return false;
    if (DrawsFitAGameField(highest)) {
      GameSetup.highest = highest;
      return true;
    }
    console::Locate(console::LastEntryRow(), 1);
    console::ReAskOnSameRow();
  }
}

void AskLowest() {
  Print("Lowest valid number [0/1]?");
  // Only 0 or 1 is taken, and the number printed next is the stored one.
  GameSetup.lowest = console::GetRawKeyAmong("01") == "1" ? 1.0F : 0.0F;
  PrintNumber(GameSetup.lowest);
  console::EndLine();
}

void AskPickCount() {
  for (;;) {
    Print("Pick how many out of");
    PrintNumber(game::NumbersToChooseFrom());
    Print("[1-10]");
    const float pickCount = ReadNumber("", EntryForm::staying);
    // The bounds are included and a fraction between them passes: 5.5 is taken, 0.5 and 11 are
    // asked again. A refused count never reaches GameSetup.
    if (PickCountAllowed(pickCount)) {
      GameSetup.pickCount = pickCount;
      console::EndLine();
      return;
    }
    console::ReAskOnSameRow();
  }
}

void AskRepeats() {
  const std::string answer = console::AskYesNo(
      "Can the same number appear more than once per game [Y/N]? ", console::OtherKeys::beep);
  GameSetup.allowRepeats = answer == "y" ? 1.0F : 0.0F;
}

void OfferOdds() {
  console::EndLine();
  if (console::AskYesNo("Do you want odds [Y/N]? ", console::OtherKeys::beep) == "y")
    odds::ShowOdds();
}

void OfferWheel() {
  console::EndLine();
  if (console::AskYesNo("Do you want to Wheel some numbers [Y/N]? ", console::OtherKeys::ignore) ==
      "y") {
    SetUpWheel();
  } else {
    // GameSetup outlives one run, so a wheel count left by an earlier setup has to be cleared
    // here.
    GameSetup.wheelCount = 0;
  }
}

}  // namespace

// The order matters: the cap is computed from the answers before it, and the wheel then lowers
// that same cap. The odds are offered before the wheel because SetUpWheel replaces poolSize,
// drawCount and combinations with those of the numbers still to be drawn.
bool RunGameSetup() {
  console::ClearPage();
  if (!AskHighest()) return false;
  AskLowest();
  AskPickCount();
  AskRepeats();
  CapGamesAtTheCombinations();
  OfferOdds();
  OfferWheel();
  return true;
}

void AskGamesWanted() {
  console::EndLine();
  GameSetup.gamesWanted = ReadNumber("How many games shall we play", EntryForm::normal);
}

bool AskSameSetup() {
  // A key other than y or n shows the question again. The page is cleared here only for y; after
  // n, RunGameSetup clears it when it starts.
  for (;;) {
    console::ShowMessageRow("Same setup [Y/N]?");
    const std::string key = console::GetKey();
    if (key == "y") {
      console::ClearPage();
      return true;
    }
    if (key == "n") return false;
  }
}

}  // namespace setup
