// Many rounds of generate, save, view and check in one run: nothing that a
// round opens may stay open after it. Leaks of memory are LeakSanitizer's
// to find in the sanitizer build, which runs this test too.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "support/session.h"

namespace {

using testing_support::GameKeys;
using testing_support::Session;
using testing_support::Trimmed;

constexpr int kRounds = 1000;

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

bool AtTheMenu(const Session& session) {
  return session.Row(10).find("<G>enerate new numbers") != std::string::npos;
}

// One round from the menu back to it; every other round lists the saved
// file on the printer.
void PlayRound(Session& session, int round) {
  session.Type(GameKeys("49", '1', "6", 'n') + "n" + "3\r" + "s");
  ASSERT_NE(session.Row(25).find("Done. Press any key to continue."), std::string::npos)
      << "round " << round << ":\n"
      << session.ScreenText();
  session.Type(" s" + std::string("r.dta\r"));
  ASSERT_EQ(Trimmed(session.Row(12)), std::string(32, ' ') + "Save completed.")
      << "round " << round;
  session.Type("q");
  session.Type(std::string("vr.dta\r") + (round % 2 == 0 ? "p" : "s") + "q");
  ASSERT_TRUE(AtTheMenu(session)) << "round " << round << " view:\n" << session.ScreenText();
  session.Type("cr.dta\r7\r12\r\ry");
  session.Type("s");
  ASSERT_NE(session.Row(25).find("Press any key to return to opening menu."), std::string::npos)
      << "round " << round << " check:\n"
      << session.ScreenText();
  session.Type(" ");
  ASSERT_TRUE(AtTheMenu(session)) << "round " << round << " check:\n" << session.ScreenText();
}

TEST(ResourceRounds, NoDescriptorOutlivesARound) {
  const int beforeTheRun = OpenDescriptors();
  int afterTheFirstRound = 0;
  int afterTheLastRound = 0;
  std::size_t printJobs = 0;
  {
    Session session;
    for (int round = 1; round <= kRounds; ++round) {
      PlayRound(session, round);
      if (HasFatalFailure()) return;
      if (round == 1) afterTheFirstRound = OpenDescriptors();
    }
    afterTheLastRound = OpenDescriptors();
    printJobs = session.Host().PrintJobs().size();
    EXPECT_FALSE(session.Left());
  }
  const int afterTheRun = OpenDescriptors();
  EXPECT_EQ(afterTheLastRound, afterTheFirstRound);
  EXPECT_EQ(afterTheRun, beforeTheRun);
  EXPECT_EQ(printJobs, static_cast<std::size_t>(kRounds / 2));
  std::cout << kRounds
            << " rounds of generate, save, view and check; open descriptors: " << beforeTheRun
            << " before the run, " << afterTheFirstRound << " after the first round, "
            << afterTheLastRound << " after the last, " << afterTheRun << " after the run\n";
}

}  // namespace
