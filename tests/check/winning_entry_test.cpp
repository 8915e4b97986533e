// SPDX-License-Identifier: MIT
#include "check/winning_entry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace check {
namespace {

// A blank follows each number, the last one too: Pieces(1, 3) is "1 2 3 ". With first above last
// the text is empty.
std::string Pieces(int first, int last) {
  std::string text;
  for (int n = first; n <= last; ++n) text += std::to_string(n) + " ";
  return text;
}

// The pieces expected back from Pieces over the same range, without its blanks.
std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

TEST(SplitWinningEntry, TakesEachPieceBetweenBlanksAsTyped) {
  struct Case {
    const char* what;
    std::string entry;
    std::size_t room;
    std::vector<std::string> numbers;
  };
  // The room limits how many pieces come back, counted from the left. Pieces(1, 22) with room for
  // 20 must give 1 to 20 and drop 21 and 22 without any failure, and room 0 gives an empty list.
  const Case cases[] = {
      {"one number", "7", 20, {"7"}},
      {"a pasted line", "7 30 47 18 35 37", 20, {"7", "30", "47", "18", "35", "37"}},
      {"blanks at both ends", "  7 30  ", 20, {"7", "30"}},
      {"two blanks between", "7  30", 20, {"7", "30"}},
      {"as typed", "07 7.0 x", 20, {"07", "7.0", "x"}},
      {"nothing", "", 20, {}},
      {"blanks alone", "   ", 20, {}},
      {"22 pieces into 20 slots", Pieces(1, 22), 20, Numbers(1, 20)},
      {"the last two slots", "5 6 7", 2, {"5", "6"}},
      {"no slot left", "5", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitWinningEntry(c.entry, c.room), c.numbers) << c.what;
  }
}

}  // namespace
}  // namespace check
