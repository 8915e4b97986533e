// SPDX-License-Identifier: MIT
#include "shell/game_options.h"

#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "game/game_setup.h"
#include "setup/game_cap.h"
#include "setup/game_field.h"
#include "setup/setup_rules.h"

namespace shell {

namespace {

using game::GameSetup;

// A value the dialogue would not take: the option and why.
struct Refusal {
  // The whole message with the option already named in it; SetUpGame hands it back as it stands.
  std::string what;
};

// Ends the taking of options at once: the throw passes through whichever Take function called it
// and is caught in SetUpGame. A lowest number of 2 reads "--lowest=2: the lowest number is 0 or
// 1".
[[noreturn]] void Refuse(std::string_view option, const std::string& value,
                         const std::string& why) {
  throw Refusal{"--" + std::string(option) + "=" + value + ": " + why};
}

// The number a value gives as the setup's entries read numbers; the entry's
// empty reply, 0, is no value here.
float NumberOf(std::string_view option, const std::string& value, std::string_view text) {
  const std::optional<float> number = console::ParseNumber(text);
  // Blank text is tested apart from the parse, so an empty piece, as the middle one of "3,,5", is
  // refused even if the parse gives a number for it.
  if (text.find_first_not_of(' ') == std::string_view::npos || !number) {
    // `value` is all that the option was given and `text` the part that failed: "--key=3,x: 'x' is
    // not a number".
    Refuse(option, value, "'" + std::string(text) + "' is not a number");
  }
  return *number;
}

// The number as the console writes it, without its leading blank.
std::string Written(float number) {
  const std::string text = console::NumberText(number);
  // 7 comes from NumberText as " 7" and loses its blank; -7 starts with its sign and stays whole.
  return text.front() == ' ' ? text.substr(1) : text;
}

void TakeHighest(const std::string& value) {
  const float highest = NumberOf("highest", value, value);
  if (highest == 0) Refuse("highest", value, "the highest number cannot be 0");
  if (!setup::DrawsFitAGameField(highest)) {
    Refuse("highest", value, "a number drawn would not fit a game's field (-999 to 999)");
  }
  GameSetup.highest = highest;
}

// The dialogue's question takes the key 0 or 1 alone.
void TakeLowest(const std::optional<std::string>& value) {
  if (value && *value != "0" && *value != "1") {
    Refuse("lowest", *value, "the lowest number is 0 or 1");
  }
  // An option left out compares unequal to "0", so it gives 1 just as "1" does.
  GameSetup.lowest = value == "0" ? 0.0F : 1.0F;
}

void TakePickCount(const std::string& value) {
  const float pickCount = NumberOf("pick", value, value);
  if (!setup::PickCountAllowed(pickCount)) {
    Refuse("pick", value, "a game holds 1 to " + std::to_string(console::kMostPicks) + " numbers");
  }
  GameSetup.pickCount = pickCount;
}

// The texts between commas.
std::vector<std::string_view> Pieces(std::string_view text) {
  // Empty pieces are kept: "3,,5" gives three and an empty text gives one. The pieces are views
  // into the caller's text, which must outlive them.
  std::vector<std::string_view> pieces;
  for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos;) {
    pieces.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  pieces.push_back(text);
  return pieces;
}

std::string WhyNotKeyNumber(setup::KeyNumberFault fault, float number, int zone,
                            const setup::Zone& bounds) {
  switch (fault) {
    case setup::KeyNumberFault::outsideZone:
      return Written(number) + " lies outside zone " + std::to_string(zone) + ", " +
             Written(bounds.low) + " to " + Written(bounds.high);
    case setup::KeyNumberFault::tooWide:
      return Written(number) + " would not fit a game's field (-999 to 999)";
    case setup::KeyNumberFault::repeated:
      return Written(number) + " is already a key number, and --repeats is not given";
    case setup::KeyNumberFault::none:
      break;
  }
  // Reached for `none` alone, which the caller tests for first.
  return {};
}

// The wheel: as many key numbers as given, one for each zone in order.
void TakeKeyNumbers(const std::optional<std::string>& value) {
  GameSetup.wheelCount = 0;
  if (!value) return;
  const std::vector<std::string_view> pieces = Pieces(*value);
  const auto count = static_cast<float>(pieces.size());
  if (!setup::WheelCountAllowed(count)) {
    // One number fewer than the game holds, rounded down: 6 gives 5, and 1 gives 0, which is
    // worded as "games of 1 number take no key numbers".
    const auto most = static_cast<int>(std::floor(GameSetup.pickCount - 1));
    const std::string games = "games of " + Written(GameSetup.pickCount) +
                              (GameSetup.pickCount == 1 ? " number take " : " numbers take ");
    Refuse("key", *value,
           most == 0 ? games + "no key numbers"
                     : games + "at most " + std::to_string(most) + " key number" +
                           (most == 1 ? "" : "s"));
  }
  // The count goes into GameSetup before the zones are asked for, since WheelZones gets no
  // argument. The loop reads one piece for each zone, so there must be no more zones than pieces.
  GameSetup.wheelCount = count;
  const std::vector<setup::Zone> zones = setup::WheelZones();
  for (std::size_t z = 1; z <= zones.size(); ++z) {
    const float number = NumberOf("key", *value, pieces[z - 1]);
    const int zone = static_cast<int>(z);
    const setup::KeyNumberFault fault = setup::CheckKeyNumber(zone, zones[z - 1], number);
    if (fault != setup::KeyNumberFault::none) {
      Refuse("key", *value, WhyNotKeyNumber(fault, number, zone, zones[z - 1]));
    }
    // Key numbers are stored from slot 1, while pieces and zones count from 0. Each is stored only
    // once its check has passed, so the third is checked with the first two in place.
    GameSetup.keyNumbers[z] = number;
  }
  setup::CapGamesAtTheWheelsCombinations();
}

}  // namespace

// Clears GameSetup, then takes the options in a fixed order, as later steps build on values stored
// by earlier ones. When a text comes back, GameSetup may be half filled and is not to be played
// from; no text means that each value was taken.
std::optional<std::string> SetUpGame(const GameOptions& options) {
  GameSetup = {};
  try {
    if (!options.highest) throw Refusal{"--generate needs --highest=H"};
    if (!options.pick) throw Refusal{"--generate needs --pick=K"};
    TakeHighest(*options.highest);
    TakeLowest(options.lowest);
    TakePickCount(*options.pick);
    GameSetup.allowRepeats = options.repeats ? 1.0F : 0.0F;
    // Comes after the highest, the lowest, the pick count and the repeats are stored, and before
    // the wheel, which sets a cap of its own.
    setup::CapGamesAtTheCombinations();
    TakeKeyNumbers(options.keys);
    // Any number of games is handed over as the dialogue hands it over.
    GameSetup.gamesWanted = NumberOf("generate", options.games, options.games);
  } catch (const Refusal& refusal) {
    return refusal.what;
  }
  return std::nullopt;
}

}  // namespace shell
