// SPDX-License-Identifier: MIT
#pragma once
// The winning numbers as the check looks for them in each game.

#include <array>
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
// up among the numbers: every different number has a bit, and a game's
// count comes from the bits of the fields it holds, however often it holds
// them. Fields of one or two bytes (the numbers of nearly every game) are
// found in a table by their bytes, longer ones of up to 7 bytes in a hash
// table. A number that holds a blank, is empty or is longer (and any past
// the 64th different one) is searched for in the game as typed
// (HoldsAsTyped), which gives the same count.
class WinningFields {
 public:
  explicit WinningFields(std::span<const std::string> numbers);
  int CountIn(std::string_view game) const;

 private:
  struct Slot {
    std::uint64_t key = 0;    // 0: an empty slot; no field packs to 0
    std::uint8_t number = 0;  // the number's index into bits_; 0 in an empty slot
  };

  bool Keyed(std::string_view number);
  std::uint8_t& NumberOf(std::string_view field);
  std::uint64_t BitOf(const char* field, std::size_t length) const;
  int MatchesOf(std::uint64_t bits) const;

  static constexpr int kMostKeyed = 64;  // one bit each
  // A field of one or two bytes, by its bytes: the number's index into bits_.
  std::vector<std::uint8_t> shortFields_;
  std::array<std::uint64_t, kMostKeyed + 1> bits_{};  // 0, then each number's own bit
  std::vector<Slot> longFields_;  // open addressing; a power of two, at most a quarter full
  int shift_ = 64;                // of the hash, down to the table's size
  std::array<int, kMostKeyed> entries_{};  // how often each bit's number was entered
  std::uint64_t repeated_ = 0;             // the bits of numbers entered more than once
  int keyed_ = 0;                          // different numbers with a bit
  std::vector<std::string> asTyped_;
};

// The exact rule: `number` stands somewhere in `game` between blanks (or
// the game's start or end).
bool HoldsAsTyped(std::string_view game, std::string_view number);

}  // namespace check
