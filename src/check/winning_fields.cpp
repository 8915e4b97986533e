// SPDX-License-Identifier: MIT
#include "check/winning_fields.h"

#include <algorithm>
#include <bit>

namespace check {

namespace {

// A field of up to 7 bytes packs into a key: its bytes, and its length in
// the top byte, so that no key is 0 and a NUL byte is never padding.
constexpr std::size_t kKeyBytes = 7;

bool FitsAKey(std::string_view number) {
  return !number.empty() && number.size() <= kKeyBytes &&
         number.find(' ') == std::string_view::npos;
}

// The key of the field from `at` to the next blank or `end`, with `at` moved
// to that blank; 0 for a field that is empty or too long for a key.
std::uint64_t CutField(const char*& at, const char* end) {
  std::uint64_t key = 0;
  std::size_t length = 0;
  for (; at != end && *at != ' '; ++at, ++length) {
    if (length < kKeyBytes) key |= std::uint64_t{static_cast<unsigned char>(*at)} << (8 * length);
  }
  if (length == 0 || length > kKeyBytes) return 0;
  return key | std::uint64_t{length} << (8 * kKeyBytes);
}

std::uint64_t KeyOf(std::string_view number) {
  const char* at = number.data();
  return CutField(at, at + number.size());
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

WinningFields::WinningFields(std::span<const std::string> numbers) {
  const auto keyed = static_cast<std::size_t>(std::count_if(
      numbers.begin(), numbers.end(), [](const std::string& number) { return FitsAKey(number); }));
  if (keyed > 0) {
    const std::size_t size = std::bit_ceil(4 * keyed);
    table_.resize(size);
    shift_ = 64 - std::countr_zero(size);
  }
  for (const std::string& number : numbers) {
    if (FitsAKey(number)) {
      Add(KeyOf(number));
    } else {
      asTyped_.push_back(number);
    }
  }
}

void WinningFields::Add(std::uint64_t key) {
  Slot& slot = SlotOf(key);
  slot.key = key;
  ++slot.numbers;
}

// The slot that holds `key`, or the empty one where it would go.
WinningFields::Slot& WinningFields::SlotOf(std::uint64_t key) {
  const std::size_t mask = table_.size() - 1;
  // The hash's top bits, fewer than the table has slots: they fit a size_t
  // of any width.
  for (auto at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);;
       at = (at + 1) & mask) {
    Slot& slot = table_[at];
    if (slot.key == key || slot.key == 0) return slot;
  }
}

int WinningFields::CountIn(std::string_view game) {
  ++game_;
  int matches = 0;
  for (const std::string& number : asTyped_) {
    if (HoldsAsTyped(game, number)) ++matches;
  }
  if (table_.empty()) return matches;
  const char* at = game.data();
  const char* const end = at + game.size();
  while (at != end) {
    if (*at == ' ') {
      ++at;
      continue;
    }
    const std::uint64_t key = CutField(at, end);
    if (key == 0) continue;
    Slot& slot = SlotOf(key);
    // However often the game holds a number, it counts once.
    if (slot.key == key && slot.seenIn != game_) {
      slot.seenIn = game_;
      matches += slot.numbers;
    }
  }
  return matches;
}

}  // namespace check
