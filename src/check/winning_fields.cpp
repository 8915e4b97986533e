// SPDX-License-Identifier: MIT
#include "check/winning_fields.h"

#include <algorithm>
#include <bit>

namespace check {

namespace {

// Fields of up to this many bytes are looked up by their bytes alone.
constexpr std::size_t kShortBytes = 2;
// A field of one byte stands in the short table beside a blank, which no
// field of two bytes holds.
constexpr std::size_t kShortFields = std::size_t{1} << 16;
// A longer field of up to 7 bytes packs into a key: its bytes, and its
// length in the top byte, so that no key is 0 and a NUL byte is never
// padding.
constexpr std::size_t kKeyBytes = 7;

bool FitsAKey(std::string_view number) {
  return !number.empty() && number.size() <= kKeyBytes &&
         number.find(' ') == std::string_view::npos;
}

std::size_t ShortIndex(const char* field, std::size_t length) {
  const auto first = static_cast<unsigned char>(field[0]);
  const auto second = static_cast<unsigned char>(length == 1 ? ' ' : field[1]);
  return first | std::size_t{second} << 8;
}

std::uint64_t KeyOf(const char* field, std::size_t length) {
  std::uint64_t key = std::uint64_t{length} << (8 * kKeyBytes);
  for (std::size_t i = 0; i < length; ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(field[i])} << (8 * i);
  }
  return key;
}

// The slot of `table` that holds `key`, or the empty one where it would go.
template <typename Table>
auto& SlotOf(Table& table, int shift, std::uint64_t key) {
  const std::size_t mask = table.size() - 1;
  // The hash's top bits, fewer than the table has slots: they fit a size_t
  // of any width.
  for (auto at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);;
       at = (at + 1) & mask) {
    auto& slot = table[at];
    if (slot.key == key || slot.key == 0) return slot;
  }
}

// `number` at `at` stands between blanks, or the game's start or end.
bool StandsAlone(std::string_view game, std::size_t at, std::size_t length) {
  const std::size_t after = at + length;
  return (at == 0 || game[at - 1] == ' ') && (after == game.size() || game[after] == ' ');
}

}  // namespace

bool HoldsAsTyped(std::string_view game, std::string_view number) {
  for (std::size_t at = game.find(number); at != std::string_view::npos;
       at = game.find(number, at + 1)) {
    if (StandsAlone(game, at, number.size())) return true;
  }
  return false;
}

WinningFields::WinningFields(std::span<const std::string> numbers) : shortFields_(kShortFields) {
  const auto longer = static_cast<std::size_t>(std::count_if(
      numbers.begin(), numbers.end(),
      [](const std::string& number) { return FitsAKey(number) && number.size() > kShortBytes; }));
  if (longer > 0) {
    const std::size_t size = std::bit_ceil(4 * longer);
    longFields_.resize(size);
    shift_ = 64 - std::countr_zero(size);
  }
  for (const std::string& number : numbers) {
    if (!Keyed(number)) asTyped_.push_back(number);
  }
}

// Gives `number` a bit, or counts it once more on the bit it has; false for
// a number that is looked for as typed.
bool WinningFields::Keyed(std::string_view number) {
  if (!FitsAKey(number)) return false;
  std::uint8_t& index = NumberOf(number);
  if (index == 0) {
    if (keyed_ == kMostKeyed) return false;
    index = static_cast<std::uint8_t>(++keyed_);
    bits_[index] = std::uint64_t{1} << (index - 1);
  }
  if (++entries_[index - 1] > 1) repeated_ |= bits_[index];
  return true;
}

// Where the table keeps the index of a field's number.
std::uint8_t& WinningFields::NumberOf(std::string_view field) {
  if (field.size() <= kShortBytes) return shortFields_[ShortIndex(field.data(), field.size())];
  const std::uint64_t key = KeyOf(field.data(), field.size());
  Slot& slot = SlotOf(longFields_, shift_, key);
  slot.key = key;
  return slot.number;
}

// The bit of the number a field is; 0 for a field that is none.
std::uint64_t WinningFields::BitOf(const char* field, std::size_t length) const {
  if (length <= kShortBytes) return bits_[shortFields_[ShortIndex(field, length)]];
  if (length > kKeyBytes || longFields_.empty()) return 0;
  return bits_[SlotOf(longFields_, shift_, KeyOf(field, length)).number];
}

// One for each number whose bit is set, and one more for each time it was
// entered again.
int WinningFields::MatchesOf(std::uint64_t bits) const {
  int matches = std::popcount(bits);
  for (std::uint64_t again = bits & repeated_; again != 0; again &= again - 1) {
    matches += entries_[static_cast<std::size_t>(std::countr_zero(again))] - 1;
  }
  return matches;
}

int WinningFields::CountIn(std::string_view game) const {
  int matches = 0;
  for (const std::string& number : asTyped_) {
    if (HoldsAsTyped(game, number)) ++matches;
  }
  std::uint64_t held = 0;
  const char* at = game.data();
  const char* const end = at + game.size();
  while (at != end) {
    if (*at == ' ') {
      ++at;
      continue;
    }
    const char* const field = at;
    while (at != end && *at != ' ') ++at;
    held |= BitOf(field, static_cast<std::size_t>(at - field));
  }
  return matches + MatchesOf(held);
}

}  // namespace check
