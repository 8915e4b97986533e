// SPDX-License-Identifier: MIT
#include "support/screen_block.h"

#include <gtest/gtest.h>

namespace {

using testing_support::BlockCursor;
using testing_support::BlockMatches;
using testing_support::Rows;

// Checks BlockMatches on a fixed screen of three rows and nine columns, first with blocks that
// must match, then with blocks that must fail and with the wording of the failure. The third row
// starts with two-byte characters, so a cursor column counted in bytes would show up there.
const Rows kScreen{"Highest? ", "Lowest   ", "ÉÍ»      "};

TEST(ScreenBlock, MatchesRowsWithTheirRightEdgeAndTheCursor) {
  // Column 10 lies past the nine cells, so no ^ is expected although the cursor is on row 1.
  EXPECT_TRUE(BlockMatches(kScreen, BlockCursor{1, 10}, 1, R"(
Highest? |
Lowest   |
)"));
  // The cursor's cell, wide glyphs counted as one.
  EXPECT_TRUE(BlockMatches(kScreen, BlockCursor{3, 2}, 2, "Lowest   |\nÉ^»      |"));
  EXPECT_TRUE(BlockMatches(kScreen, BlockCursor{1, 9}, 1, "Highest?^|"));
  // A cursor outside the rows compared is not shown.
  EXPECT_TRUE(BlockMatches(kScreen, BlockCursor{1, 9}, 2, "Lowest   |"));
}

TEST(ScreenBlock, MismatchesShowTheScreenReadyToPaste) {
  struct Case {
    const char* block;
    std::optional<BlockCursor> cursor;
  };
  for (const Case& c : {Case{"Highest?|", std::nullopt},        // trailing blank missing
                        Case{"Highest? |", BlockCursor{1, 9}},  // cursor not marked
                        Case{"Highest?^|", std::nullopt},       // no cursor there
                        Case{"Highest? |\nLowest  |\n", std::nullopt}}) {
    const testing::AssertionResult result = BlockMatches(kScreen, c.cursor, 1, c.block);
    EXPECT_FALSE(result) << c.block;
    EXPECT_NE(std::string(result.message()).find("to paste:\nR\"(\nHighest"), std::string::npos)
        << result.message();
  }
  // Row 3 matches, and row 4 does not exist: its placeholder line takes the place of a row and
  // cannot equal "x|".
  const testing::AssertionResult past = BlockMatches(kScreen, std::nullopt, 3, "ÉÍ»      |\nx|");
  EXPECT_FALSE(past);
  EXPECT_NE(std::string(past.message()).find("(no row 4)"), std::string::npos) << past.message();
}

}  // namespace
