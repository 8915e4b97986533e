// SPDX-License-Identifier: MIT
#pragma once
// A step of the game's arithmetic rounded to its type, as every machine
// rounds it. The x87 unit of 32-bit PCs keeps floats and doubles in 80-bit
// registers between steps, and its compilers round them when they see fit:
// a sum or a product that another machine rounds at once would carry more
// bits into the next step there and end in other last bits, or a count past
// the range of a double would stay finite. Passing through memory drops the
// excess bits, so each step whose result can need rounding goes through
// Stored, inside an expression too.

#if defined(__i386__) && !defined(__SSE2_MATH__)
#include <fpu_control.h>
#endif

namespace game {

template <typename Number>
Number Stored(Number value) {
  const volatile Number stored = value;
  return stored;
}

// While one lives, the x87 unit rounds each step of doubles to 53 bits at
// once, not to 64 and then again to 53, which now and then ends a bit away
// from other machines. The C library's power function wants the 64 bits, so
// it runs outside. Elsewhere it does nothing.
class DoubleSteps {
 public:
  DoubleSteps(const DoubleSteps&) = delete;
  DoubleSteps& operator=(const DoubleSteps&) = delete;
#if defined(__i386__) && !defined(__SSE2_MATH__)
  DoubleSteps() {
    _FPU_GETCW(saved_);
    const auto doubles = static_cast<fpu_control_t>((saved_ & ~_FPU_EXTENDED) | _FPU_DOUBLE);
    _FPU_SETCW(doubles);
  }
  ~DoubleSteps() {
    _FPU_SETCW(saved_);
  }

 private:
  fpu_control_t saved_{};
#else
  // Written out, so that a guard in use is no unused variable.
  DoubleSteps() {}
  ~DoubleSteps() {}
#endif
};

}  // namespace game
