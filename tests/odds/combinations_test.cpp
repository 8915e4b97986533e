// SPDX-License-Identifier: MIT
#include "odds/combinations.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/game_setup.h"
#include "platform/pc/failure.h"
#include "support/failure_of.h"

namespace {

using testing_support::FailureOf;

using game::GameSetup;

// The counting functions take no arguments: they read the global GameSetup and write their result
// to its combinations field. SetUp clears the whole record so that no test sees values left by an
// earlier one.
class Counts : public ::testing::Test {
 protected:
  void SetUp() override { GameSetup = game::GameSetupRecord{}; }

  static void Set(float poolSize, float drawCount, float allowRepeats) {
    GameSetup.poolSize = poolSize;
    GameSetup.drawCount = drawCount;
    GameSetup.allowRepeats = allowRepeats;
  }
};

// One game with the results of both counts. With repeats, CountCombinations raises the pool to
// poolSize + drawCount - 1, as in 49 + 6 - 1 = 54, and counts 6 of 54 as 25827165.
struct CountCase {
  float poolSize;
  float drawCount;
  float allowRepeats;
  double combinations;
  float raisedPool;  // poolSize after CountCombinations
  double arrangements;
};

// Figures above 2^53 are what the double-precision steps give, not the exact
// counts: 10 of 80 with repeats is 5085018206136 exactly.
const CountCase kCountCases[] = {
    {49, 6, 0, 13983816, 49, 10068347520},
    {49, 6, 1, 25827165, 54, 13841287201},
    {49, 1, 0, 49, 49, 49},
    {49, 1, 1, 49, 49, 49},
    {3, 5, 0, 0, 3, 0},
    {3, 4, 0, 0, 3, 6},  // 3 x 2 x 1 x 1: one short of the draw still counts n!
    {10, 3, 0, 120, 10, 720},
    {10, 3, 1, 220, 12, 1000},
    {80, 10, 0, 1646492110120, 80, 5.974790569203456e+18},
    {80, 10, 1, 5085018206135.999, 89, 1.073741824e+19},
    // Each step rounded to its type, on any machine: the raised pool is
    // 2^24 + 1 rounded to a float, less 1.
    {16777216, 1, 1, 16777215, 16777215, 16777216},
    {999.9F, 10, 0, 2.6314514211760563e+23, 999.9F, 9.557650502795378e+29},
};

TEST_F(Counts, CombinationsAndArrangementsOfEachGame) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(::testing::Message() << c.drawCount << " of " << c.poolSize
                                      << (c.allowRepeats != 0 ? " with repeats" : ""));
    Set(c.poolSize, c.drawCount, c.allowRepeats);
    // Arrangements go first because they leave poolSize as it was; after CountCombinations a game
    // with repeats would have a larger pool. Both write to combinations, so each result is checked
    // before the next call.
    odds::CountArrangements();
    EXPECT_EQ(GameSetup.combinations, c.arrangements);
    EXPECT_EQ(GameSetup.poolSize, c.poolSize);

    odds::CountCombinations();
    EXPECT_EQ(GameSetup.combinations, c.combinations);
    EXPECT_EQ(GameSetup.poolSize, c.raisedPool);
    EXPECT_EQ(GameSetup.drawCount, c.drawCount);
  }
}

// The raised pool is kept in the record: 49 becomes 54, then 54 + 6 - 1 = 59, and the second count
// is 6 of 59. A caller that needs the plain pool again must set it again.
TEST_F(Counts, RepeatsRaiseThePoolAgainAtEveryCall) {
  Set(49, 6, 1);
  odds::CountCombinations();
  odds::CountCombinations();
  EXPECT_EQ(GameSetup.poolSize, 59);
  EXPECT_EQ(GameSetup.combinations, 45057474);  // C(64, 6)
}

TEST_F(Counts, AHugePoolIsCountedWhileTheCountFits) {
  Set(1e30F, 2, 0);
  odds::CountCombinations();
  // At this size n - 1 rounds back to n, so the expected count is n * n / 2 with n the float
  // nearest 1e30. About 5e59 is past a float's range but fits a double.
  EXPECT_DOUBLE_EQ(GameSetup.combinations, 1.0000000150474662e30 * 1.0000000150474662e30 / 2);
}

TEST_F(Counts, WhatDoesNotFitIsTheOverflowFailure) {
  struct FailureCase {
    const char* what;
    float poolSize;
    float drawCount;
    float allowRepeats;
    // A plain function pointer lets each row choose which count has to fail.
    void (*count)();
  };
  // The limits differ by function: a pool of 1e30 drawn twice fails here for arrangements, yet its
  // combinations are counted in the test above. In the power row, 1e30 to the 11th is 1e330, past
  // the double limit of about 1.8e308.
  const FailureCase cases[] = {
      {"falling product beyond doubles", 3e38F, 10, 0, odds::CountCombinations},
      {"power beyond doubles", 1e30F, 11, 1, odds::CountArrangements},
      {"factor beyond 32-bit integers", 1e30F, 2, 0, odds::CountArrangements},
      {"loop bound beyond 32-bit integers", 49, 1e30F, 0, odds::CountCombinations},
      {"loop bound not a number", 49, std::numeric_limits<float>::quiet_NaN(), 0,
       odds::CountArrangements},
  };
  for (const FailureCase& c : cases) {
    Set(c.poolSize, c.drawCount, c.allowRepeats);
    EXPECT_EQ(FailureOf(c.count), platform::failure::kOverflow.Number()) << c.what;
  }
}

}  // namespace
