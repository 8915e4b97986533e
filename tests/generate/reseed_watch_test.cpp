// SPDX-License-Identifier: MIT
#include "generate/reseed_watch.h"

#include <gtest/gtest.h>

namespace {

using generate::ReseedWatch;

TEST(ReseedWatch, AStateComesBackOnlyUnderTheSameValue) {
  ReseedWatch watch;
  watch.NoteValue(0x58E5);
  EXPECT_FALSE(watch.CameBack(0x58E5AB));
  EXPECT_FALSE(watch.CameBack(0x58E512));
  EXPECT_TRUE(watch.CameBack(0x58E5AB));
  // Noting the same value again keeps what was seen.
  watch.NoteValue(0x58E5);
  EXPECT_TRUE(watch.CameBack(0x58E512));
  // A new value forgets every state, also when the old value returns.
  watch.NoteValue(0x58E4);
  EXPECT_FALSE(watch.CameBack(0x58E4AB));
  watch.NoteValue(0x58E5);
  EXPECT_FALSE(watch.CameBack(0x58E512));
  EXPECT_EQ(watch.Value(), 0x58E5u);
}

}  // namespace
