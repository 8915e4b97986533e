#pragma once
// A step of the game's arithmetic rounded to its type, as every machine
// rounds it. The x87 unit of 32-bit PCs keeps floats and doubles in 80-bit
// registers between steps, and its compilers round them only when they see
// fit: a sum or a product that another machine rounds at once would carry
// more bits into the next step there, and end in other last bits, a count
// past the range of a double that is still finite, another rounding up.
// Passing through memory drops the excess bits. Each step whose result can
// need rounding goes through Stored, inside an expression too.

namespace game {

template <typename Number>
Number Stored(Number value) {
  const volatile Number stored = value;
  return stored;
}

}  // namespace game
