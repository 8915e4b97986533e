#include "setup/setup_rules.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "game/game_setup.h"
#include "setup/game_field.h"

namespace setup {

using game::GameSetup;

bool PickCountAllowed(float pickCount) {
  return pickCount >= 1 && pickCount <= console::kMostPicks;
}

bool WheelCountAllowed(float wheelCount) {
  return wheelCount <= GameSetup.pickCount - 1;
}

std::vector<Zone> WheelZones() {
  if (GameSetup.wheelCount == 0) console::Raise(console::failure::kDivisionByZero);
  const float width =
      std::floor((GameSetup.highest - GameSetup.lowest) / GameSetup.wheelCount + 0.5F);
  // The first zone ends at the width itself, whatever the lowest number.
  Zone zone{GameSetup.lowest, width};
  std::vector<Zone> zones;
  for (int z = 1; z <= console::CheckedInt(GameSetup.wheelCount); ++z) {
    zones.push_back(zone);
    zone.low += width;
    zone.high += width;
  }
  return zones;
}

namespace {

// Without repeats no number may stand twice in a game, and the key numbers
// stand in every game: zones that share a bound could offer one twice.
bool RepeatsAnEarlierKey(int zone, float number) {
  if (GameSetup.allowRepeats != 0) return false;
  const auto first = GameSetup.keyNumbers.begin() + 1;
  const auto end = first + (zone - 1);
  return std::find(first, end, number) != end;
}

}  // namespace

KeyNumberFault CheckKeyNumber(int zone, const Zone& bounds, float number) {
  if (number < bounds.low || number > bounds.high) return KeyNumberFault::outsideZone;
  if (!FitsAGameField(number)) return KeyNumberFault::tooWide;
  if (RepeatsAnEarlierKey(zone, number)) return KeyNumberFault::repeated;
  return KeyNumberFault::none;
}

}  // namespace setup
