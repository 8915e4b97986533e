// SPDX-License-Identifier: MIT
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

using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Session;

constexpr int kRounds = 1000;

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

void ExpectTheMenu(const Session& session) {
  ExpectRows(session, 10, R"(
║                            <G>enerate new numbers                            ║|
)");
}

// One round from the menu back to it; every other round lists the saved
// file on the printer. The caller stops at the first round that fails.
void PlayRound(Session& session, int round) {
  SCOPED_TRACE("round " + std::to_string(round));
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter, "s"});
  ExpectRows(session, 25, R"(
                        Done. Press any key to continue.                        |
)");
  session.Press({" s", "r.dta", Enter});
  ExpectRows(session, 12, R"(
                                Save completed.                                 |
)");
  session.Press({"q"});
  session.Press({"vr.dta", Enter, round % 2 == 0 ? "p" : "s", "q"});
  ExpectTheMenu(session);
  session.Press({"cr.dta", Enter, "7", Enter, "12", Enter, Enter, "y"});
  session.Press({"s"});
  ExpectRows(session, 25, R"(
                    Press any key to return to opening menu.                    |
)");
  session.Press({" "});
  ExpectTheMenu(session);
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
      if (HasFailure()) return;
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
