#include "setup/wheel.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"
#include "odds/combinations.h"
#include "odds/odds_report.h"
#include "setup/game_field.h"

namespace setup {

namespace {

using console::Print;
using console::PrintNumber;
using game::GameSetup;
using game::Stored;

void AskWheelCount() {
  for (;;) {
    Print("How many numbers to Wheel?");
    const std::string key = console::GetKey();
    GameSetup.wheelCount = key[0] >= '0' && key[0] <= '9' ? static_cast<float>(key[0] - '0') : 0.0F;
    PrintNumber(GameSetup.wheelCount);
    console::EndLine();
    if (GameSetup.wheelCount <= GameSetup.pickCount - 1) return;
    console::Beep();
    console::Locate(console::Screen().Row() - 1, 1);
    console::EndLine();
    console::Locate(console::Screen().Row() - 1, 1);
  }
}

float AskKeyNumber(int zone, float zoneLow, float zoneHigh) {
  for (;;) {
    Print("        Key number, Zone");
    PrintNumber(static_cast<float>(zone));
    Print("(");
    PrintNumber(zoneLow);
    Print("-");
    PrintNumber(zoneHigh);
    Print(")");
    const float number = console::ReadNumber("", console::EntryForm::staying);
    // A number wider than the game field is refused like one outside the zone.
    if (number >= zoneLow && number <= zoneHigh && FitsAGameField(number)) {
      return number;
    }
    console::Beep();
    console::Locate(console::Screen().Row(), 1);
  }
}

void AskKeyNumbers() {
  if (GameSetup.wheelCount == 0) console::Raise(console::failure::kDivisionByZero);
  const float span = Stored(GameSetup.highest - GameSetup.lowest);
  const float zoneWidth = std::floor(Stored(Stored(span / GameSetup.wheelCount) + 0.5F));
  float zoneLow = GameSetup.lowest;
  float zoneHigh = zoneWidth;
  const int zones = console::CheckedInt(GameSetup.wheelCount);
  for (int zone = 1; zone <= zones; ++zone) {
    GameSetup.keyNumbers[static_cast<std::size_t>(zone)] = AskKeyNumber(zone, zoneLow, zoneHigh);
    Print(console::BlankToLineEnd());
    console::EndLine();
    zoneLow = Stored(zoneLow + zoneWidth);
    zoneHigh = Stored(zoneHigh + zoneWidth);
  }
}

void ReportCombinations() {
  const float numbers = game::NumbersToChooseFrom();
  GameSetup.poolSize =
      GameSetup.allowRepeats != 0 ? numbers : Stored(numbers - GameSetup.wheelCount);
  GameSetup.drawCount = Stored(GameSetup.pickCount - GameSetup.wheelCount);
  odds::CountCombinations();
  odds::FormatCount();
  console::EndLine();
  console::PrintLine(console::CentreText(
      "There are " + console::RunState.combinationsText + " possible combinations with a" +
      console::NumberText(GameSetup.wheelCount) + "-spoke Wheel."));
  if (GameSetup.maxGames > GameSetup.combinations) {
    GameSetup.maxGames = static_cast<float>(std::floor(Stored(GameSetup.combinations + 0.5)));
  }
}

}  // namespace

void SetUpWheel() {
  AskWheelCount();
  AskKeyNumbers();
  ReportCombinations();
}

}  // namespace setup
