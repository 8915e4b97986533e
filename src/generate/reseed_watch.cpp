// SPDX-License-Identifier: MIT
#include "generate/reseed_watch.h"

namespace generate {

void ReseedWatch::NoteValue(std::uint32_t value) {
  // The same value again must keep the states seen, or CameBack would take a repeated one for new.
  if (value_ == value) return;
  value_ = value;
  seen_.reset();
}

bool ReseedWatch::CameBack(std::uint32_t state) {
  const std::size_t low = state & 0xFF;
  const bool seen = seen_.test(low);
  seen_.set(low);
  return seen;
}

}  // namespace generate
