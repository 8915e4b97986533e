// SPDX-License-Identifier: MIT
#pragma once
// The failure code an action raised, for tests of the operations that raise.

#include <functional>
#include <optional>

#include "platform/pc/failure.h"

namespace testing_support {

// The number of the Failure that `action` raised, or 0 when it raised none.
inline int FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure.code.Number();
  }
  return 0;
}

// The Failure that `action` raised, its detail included; none when it raised none.
inline std::optional<platform::Failure> RaisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace testing_support
