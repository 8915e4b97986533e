#include "check/winning_fields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace check {
namespace {

TEST(WinningFields, CountsEachNumberWhereItStandsBetweenBlanks) {
  struct Case {
    const char* what;
    std::vector<std::string> numbers;
    std::string game;
    int matches;
  };
  const Case cases[] = {
      {"first field", {"12"}, "12   7  33", 1},
      {"last field", {"33"}, "12   7  33", 1},
      {"whole game", {"7"}, "7", 1},
      {"adjacent fields", {"7", "33", "12"}, "  12   7  33", 3},
      {"inside a longer number", {"7"}, "  17  27  70", 0},
      {"inside, then alone", {"7"}, "  17   7", 1},
      {"as typed, not as a value", {"07", "7.0"}, "   7  33", 0},
      {"a zero that was typed", {"07"}, "  07  33", 1},
      {"entered twice counts twice", {"33", "33"}, "  12  33", 2},
      {"found twice counts once", {"33"}, "  33  33", 1},
      {"no number there", {"5", "49"}, "  12   7", 0},
      {"empty game", {"7"}, "", 0},
      {"a number longer than the game", {"123456"}, "1234", 0},
      {"blanks typed around a number", {" 7"}, " 12  7", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WinningFields(c.numbers).CountIn(c.game), c.matches) << c.what;
  }
}

}  // namespace
}  // namespace check
