/*
 * Reports failures by throwing them, including doubles that no int can hold.
 */
#include "platform/failure.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

void Raise(int code, int line) {
  throw Failure{code, line};
}

void Raise(int code, std::string detail, int line) {
  throw Failure{code, line, std::move(detail)};
}

int CheckedInt(double value, int line) {
  // Negated so that NaN, which fails both comparisons, raises overflow too.
  if (!(value >= static_cast<double>(std::numeric_limits<int>::min()) &&
        value <= static_cast<double>(std::numeric_limits<int>::max()))) {
    Raise(failure::kOverflow, line);
  }
  // Drops the fraction: -2.7 gives -2.
  return static_cast<int>(value);
}

}  // namespace platform
