// SPDX-License-Identifier: MIT
#include "support/memory_refusal.h"

#include <cstdlib>
#include <new>

namespace testing_support {

namespace {

// Each thread has its own flag, so a refusal in the test leaves allocations on other threads
// alone.
thread_local bool refused = false;

}  // namespace

void RefuseMemory() {
  refused = true;
}

void AllowMemory() {
  refused = false;
}

}  // namespace testing_support

// The sanitizers replace these themselves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TIRVO_SANITIZER_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TIRVO_SANITIZER_NEW 1
#endif
#endif

#ifndef TIRVO_SANITIZER_NEW

void* operator new(std::size_t size) {
  if (testing_support::refused) throw std::bad_alloc();
  // malloc may return null for a size of zero, which would look like a failure, so one byte is
  // asked for.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

// Freeing ignores the flag, so memory can be released during a refusal.
void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

#endif
