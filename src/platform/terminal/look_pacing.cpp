// SPDX-License-Identifier: MIT
#include "platform/terminal/look_pacing.h"

#include <algorithm>

namespace platform {

// The looks to the next reading are as many as took kReadingInterval at the
// pace of the last ones: a wait between looks, or looks that grew slow,
// bring the next reading to the next look.
bool LookPacing::AskAt(Clock::time_point now) {
  const Clock::duration perLook = (now - lastReading_) / looksPerReading_;
  lastReading_ = now;
  looksPerReading_ = perLook <= Clock::duration::zero()
                         ? kMostLooksPerReading
                         : static_cast<int>(std::clamp<Clock::rep>(kReadingInterval / perLook, 1,
                                                                   kMostLooksPerReading));
  looksToReading_ = looksPerReading_;
  if (now - lastAsk_ < kAskInterval) return false;
  lastAsk_ = now;
  return true;
}

}  // namespace platform
