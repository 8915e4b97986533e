// SPDX-License-Identifier: MIT
#include "listing/saved_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each number has a space before and after it, and the second starts a new zone: 14 columns plus "
// 6 " make 17, plus " 10 " make 18.
TEST(SavedFile, HeadingInPrintZonesOf14) {
  EXPECT_EQ(listing::HeadingLine(49, 6), " 49" + std::string(12, ' ') + "6 ");
  EXPECT_EQ(listing::HeadingLine(100, 6), " 100" + std::string(11, ' ') + "6 ");
  EXPECT_EQ(listing::HeadingLine(49, 10).size(), 18u);
  EXPECT_EQ(listing::HeadingLine(9, 1).size(), 17u);
}

// Leading and doubled spaces inside the game must survive; only the two quotes are added.
TEST(SavedFile, GameLineQuotesTheGameAsHeld) {
  const std::string game = "  12   7  33  41   2  49";
  EXPECT_EQ(listing::GameLine(game), '"' + game + '"');
}

}  // namespace
