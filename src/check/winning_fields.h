// SPDX-License-Identifier: MIT
#pragma once
// The winning numbers as the check looks for them in each game.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// A winning number counts where it stands between blanks, as typed: 7 is
// never found inside 17, and 07 is not 7. The start and the end of a game
// count as blanks, and a number entered twice counts twice.
//
// Each game is cut into its fields at blanks once, and each field is looked
// up in a table of the numbers made once for the check; a number that holds
// a blank, is empty or is too long for the table's keys is searched for in
// the game as typed (HoldsAsTyped), which gives the same count.
class WinningFields {
 public:
  explicit WinningFields(std::span<const std::string> numbers);
  // Not const: the table notes which of its numbers the game at hand holds.
  int CountIn(std::string_view game);

 private:
  struct Slot {
    std::uint64_t key = 0;     // 0: an empty slot; no field packs to 0
    int numbers = 0;           // the winning numbers of this key, duplicates included
    std::uint64_t seenIn = 0;  // the last game found to hold it
  };

  void Add(std::uint64_t key);
  Slot& SlotOf(std::uint64_t key);

  std::vector<Slot> table_;  // open addressing; a power of two, at most a quarter full
  int shift_ = 64;           // of the hash, down to the table's size
  std::vector<std::string> asTyped_;
  std::uint64_t game_ = 0;
};

// The exact rule: `number` stands somewhere in `game` between blanks (or
// the game's start or end).
bool HoldsAsTyped(std::string_view game, std::string_view number);

}  // namespace check
