// SPDX-License-Identifier: MIT
#pragma once
// Memory that runs out on demand: while refused, every allocation this
// thread makes through operator new fails with std::bad_alloc, so that a
// test can show that what follows needs no memory. Where the tests run under
// a sanitizer, which brings its own operator new, nothing can be refused.

#include "support/sanitizer.h"

namespace testing_support {

inline constexpr bool kMemoryCanBeRefused = !kSanitizerReservesAddressSpace;

// From now on, on this thread, until AllowMemory().
void RefuseMemory();
void AllowMemory();

}  // namespace testing_support
