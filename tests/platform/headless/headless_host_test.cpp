// SPDX-License-Identifier: MIT
// Under a seed the headless host's clocks start at the seed and move only by
// the waits, which take no real time; a descriptor already ready still ends
// a wait at once.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/pc/pc.h"

namespace platform {
namespace {

std::string Text(const TimeOfDay& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds,
                t.hundredths);
  return text;
}

class SeededHost : public testing::Test {
 protected:
  SeededHost() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~SeededHost() override {
    close(ends_[0]);
    close(ends_[1]);
  }

  int ends_[2] = {-1, -1};
  HeadlessHost host_{-1, TimeOfDay{23, 59, 59, 90}};  // nothing listed
  Pc pc_{host_};
  PcInUse inUse_{pc_};
};

TEST_F(SeededHost, ItsClocksMoveOnlyByTheWaitsAndWrapAtMidnight) {
  const long long steady = ReadSteadyClock();
  EXPECT_EQ(Text(ReadClock()), "23:59:59.90");
  EXPECT_EQ(Text(ReadClock()), "23:59:59.90");
  EXPECT_EQ(ReadSteadyClock(), steady);
  Delay(5);
  EXPECT_EQ(Text(ReadClock()), "23:59:59.90");
  Delay(255);
  EXPECT_EQ(Text(ReadClock()), "00:00:00.16");
  EXPECT_EQ(ReadSteadyClock(), steady + 26);
}

TEST_F(SeededHost, AWaitForADescriptorEndsWhenItIsReadyOrAtTheDeadline) {
  const Watched readable{ends_[0], POLLIN};
  EXPECT_EQ(WaitUntil(DeadlineIn(1000), readable), WaitEnd::deadline);
  EXPECT_EQ(Text(ReadClock()), "00:00:00.90");
  ASSERT_EQ(write(ends_[1], "x", 1), 1);
  EXPECT_EQ(WaitUntil(DeadlineIn(1000), readable), WaitEnd::ready);
  EXPECT_EQ(Text(ReadClock()), "00:00:00.90");
}

}  // namespace
}  // namespace platform
