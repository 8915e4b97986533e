// SPDX-License-Identifier: MIT
#pragma once
// While the reseed value stays the same, a game is fixed by the state its
// first reseed leaves, and only the low byte of that state can differ: once
// such a state comes back, every game after it has been made before.

#include <bitset>
#include <cstdint>
#include <optional>

namespace generate {

class ReseedWatch {
 public:
  // Notes the value of a reseed; a value unlike the last forgets the states.
  void NoteValue(std::uint32_t value);
  // Notes the state right after a game's first reseed; true when it has come
  // back since the value last changed.
  bool CameBack(std::uint32_t state);
  // The value of the last reseed noted.
  std::optional<std::uint32_t> Value() const { return value_; }

 private:
  std::optional<std::uint32_t> value_;
  std::bitset<256> seen_;
};

}  // namespace generate
