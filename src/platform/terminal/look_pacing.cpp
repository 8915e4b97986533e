#include "platform/terminal/look_pacing.h"

#include <algorithm>

namespace platform {

// Twice as many looks per reading while they come fast, half as many once
// they are slow: a reading far from the last one says that the looks have
// slowed down (or the program waited between them).
bool LookPacing::AskAt(Clock::time_point now) {
  const Clock::duration sinceReading = now - lastReading_;
  lastReading_ = now;
  if (sinceReading > kReadingInterval) {
    looksPerReading_ = std::max(1, looksPerReading_ / 2);
  } else if (sinceReading < kReadingInterval / 2) {
    looksPerReading_ = std::min(kMostLooksPerReading, looksPerReading_ * 2);
  }
  looksToReading_ = looksPerReading_;
  if (now - lastAsk_ < kAskInterval) return false;
  lastAsk_ = now;
  return true;
}

}  // namespace platform
