// SPDX-License-Identifier: MIT
#include "setup/setup_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"
#include "setup/game_field.h"

namespace setup {

using game::GameSetup;
using game::Stored;

bool PickCountAllowed(float pickCount) {
  return pickCount >= 1 && pickCount <= console::kMostPicks;
}

bool WheelCountAllowed(float wheelCount) {
  return wheelCount <= GameSetup.pickCount - 1;
}

std::vector<Zone> WheelZones() {
  if (GameSetup.wheelCount == 0) console::Raise(console::failure::kDivisionByZero);
  const float span = Stored(GameSetup.highest - GameSetup.lowest);
  const float width = std::floor(Stored(Stored(span / GameSetup.wheelCount) + 0.5F));
  // The first zone ends at the width itself, whatever the lowest number.
  Zone zone{GameSetup.lowest, width};
  std::vector<Zone> zones;
  for (int z = 1; z <= console::CheckedInt(GameSetup.wheelCount); ++z) {
    zones.push_back(zone);
    zone.low = Stored(zone.low + width);
    zone.high = Stored(zone.high + width);
  }
  return zones;
}

namespace {

// Without repeats no number may stand twice in a game, and the key numbers
// stand in every game: zones that share a bound could offer one twice.
bool RepeatsAKey(float number, std::span<const float> earlier) {
  return GameSetup.allowRepeats == 0 &&
         std::find(earlier.begin(), earlier.end(), number) != earlier.end();
}

// The key numbers of the zones before `zone`.
std::span<const float> KeysBefore(int zone) {
  return std::span<const float>(GameSetup.keyNumbers)
      .subspan(1, static_cast<std::size_t>(zone - 1));
}

}  // namespace

KeyNumberFault CheckKeyNumber(int zone, const Zone& bounds, float number) {
  if (number < bounds.low || number > bounds.high) return KeyNumberFault::outsideZone;
  if (!FitsAGameField(number)) return KeyNumberFault::tooWide;
  if (RepeatsAKey(number, KeysBefore(zone))) return KeyNumberFault::repeated;
  return KeyNumberFault::none;
}

}  // namespace setup
