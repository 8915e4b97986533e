#pragma once
// The failure code an action raised, for tests of the operations that raise.

#include <functional>

#include "platform/failure.h"

namespace testing_support {

// The code of the Failure that `action` raised, or 0 when it raised none.
inline int FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure.code;
  }
  return 0;
}

}  // namespace testing_support
