#include "platform/failure.h"

#include <cmath>
#include <limits>

namespace platform {

void Raise(int code, int line) {
  throw Failure{code, line};
}

int CheckedInt(double value, int line) {
  if (!(value >= static_cast<double>(std::numeric_limits<int>::min()) &&
        value <= static_cast<double>(std::numeric_limits<int>::max()))) {
    Raise(failure::kOverflow, line);
  }
  return static_cast<int>(value);
}

}  // namespace platform
