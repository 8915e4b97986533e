// SPDX-License-Identifier: MIT
#include "setup/wheel.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "game/game_setup.h"
#include "odds/odds_report.h"
#include "setup/game_cap.h"
#include "setup/setup_rules.h"

namespace setup {

namespace {

using console::Print;
using console::PrintNumber;
using game::GameSetup;

// Asks for the size of the wheel, then for one key number per zone, and reports the combinations
// that remain. The steps pass their results through GameSetup: the size fixes the zones, and each
// accepted key is stored before the next is checked. The range, pick count, repeats answer and
// plain cap must be set beforehand.
void AskWheelCount() {
  for (;;) {
    Print("How many numbers to Wheel?");
    const std::string key = console::GetKey();
    // One digit is enough, since 10 picks allow at most 9 key numbers. A key that is not a digit
    // counts as 0.
    GameSetup.wheelCount = key[0] >= '0' && key[0] <= '9' ? static_cast<float>(key[0] - '0') : 0.0F;
    PrintNumber(GameSetup.wheelCount);
    console::EndLine();
    if (WheelCountAllowed(GameSetup.wheelCount)) return;
    console::Beep();
    // The answer's line has been ended, so the cursor steps back to ask again over the old
    // question.
    console::Locate(console::Screen().Row() - 1, 1);
    console::EndLine();
    console::Locate(console::Screen().Row() - 1, 1);
  }
}

float AskKeyNumber(int zone, const Zone& bounds) {
  for (;;) {
    Print("        Key number, Zone");
    PrintNumber(static_cast<float>(zone));
    Print("(");
    PrintNumber(bounds.low);
    Print("-");
    PrintNumber(bounds.high);
    Print(")");
    const float number = console::ReadNumber("", console::EntryForm::staying);
    // Every refusal is answered as one outside the zone is.
    if (CheckKeyNumber(zone, bounds, number) == KeyNumberFault::none) return number;
    console::Beep();
    console::Locate(console::Screen().Row(), 1);
  }
}

void AskKeyNumbers() {
  const std::vector<Zone> zones = WheelZones();
  for (std::size_t z = 1; z <= zones.size(); ++z) {
    // Slot 0 stays unused, so zone 1 is zones[0] but keyNumbers[1]. Storing at once lets
    // CheckKeyNumber compare the next key with this one.
    GameSetup.keyNumbers[z] = AskKeyNumber(static_cast<int>(z), zones[z - 1]);
    Print(console::BlankToLineEnd());
    console::EndLine();
  }
}

void ReportCombinations() {
  CapGamesAtTheWheelsCombinations();
  odds::FormatCount();
  console::EndLine();
  console::PrintLine(console::CentreText(
      "There are " + console::RunState.combinationsText + " possible combinations with a" +
      console::NumberText(GameSetup.wheelCount) + "-spoke Wheel."));
}

}  // namespace

void SetUpWheel() {
  AskWheelCount();
  AskKeyNumbers();
  ReportCombinations();
}

}  // namespace setup
