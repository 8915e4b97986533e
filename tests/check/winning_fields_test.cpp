// SPDX-License-Identifier: MIT
#include "check/winning_fields.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace check {
namespace {

// The count as the exact rule gives it: each number entered, searched for
// in the game as typed.
int CountAsTyped(const std::vector<std::string>& numbers, const std::string& game) {
  // The loop runs over the numbers entered, not over the fields of the game, and that decides how
  // duplicates count: {"33", "33"} against "  12  33" gives 2, while {"33"} against "  33  33"
  // gives 1.
  int matches = 0;
  for (const std::string& number : numbers) matches += HoldsAsTyped(game, number) ? 1 : 0;
  return matches;
}

TEST(WinningFields, CountsEachNumberWhereItStandsBetweenBlanks) {
  struct Case {
    const char* what;
    std::vector<std::string> numbers;
    std::string game;
    int matches;
  };
  // The expected counts fit one rule: put a blank on both sides of the number and of the game,
  // then look for the one inside the other. So an empty number becomes two blanks, which are found
  // in "   7  12" and in an empty game but not in " 7 ". The strings holding a zero byte are built
  // with their length, since a plain literal would end at that byte.
  const Case cases[] = {
      {"first field", {"12"}, "12   7  33", 1},
      {"last field", {"33"}, "12   7  33", 1},
      {"whole game", {"7"}, "7", 1},
      {"adjacent fields", {"7", "33", "12"}, "  12   7  33", 3},
      {"inside a longer number", {"7"}, "  17  27  70", 0},
      {"inside, then alone", {"7"}, "  17   7", 1},
      {"as typed, not as a value", {"07", "7.0"}, "   7  33", 0},
      {"a zero that was typed", {"07"}, "  07  33", 1},
      {"07 is not 7, 7 is not 07", {"7"}, "  07  33", 0},
      {"entered twice counts twice", {"33", "33"}, "  12  33", 2},
      {"found twice counts once", {"33"}, "  33  33", 1},
      {"twice in both", {"33", "33"}, "  33  33   7", 2},
      {"no number there", {"5", "49"}, "  12   7", 0},
      {"empty game", {"7"}, "", 0},
      {"a number longer than the game", {"123456"}, "1234", 0},
      {"blanks typed around a number", {" 7"}, " 12  7", 1},
      {"a field cut at its blank, not by columns", {"7", "12"}, "7 12", 2},
      {"numbers of 1 to 4 digits", {"1", "12", "123", "1234"}, "   1  12 123 1234", 4},
      {"4 digits are not 3 of them", {"123", "234", "12"}, "1234", 0},
      {"7 digits, the longest field the table keys", {"1234567", "12"}, "  12 1234567", 2},
      {"a long number is not its first 7 digits", {"1234567"}, "  12345678", 0},
      {"long numbers as typed", {"12345678", "123456789"}, "  12345678", 1},
      {"letters and signs", {"A", "-3", "+"}, "  A  -3  +", 3},
      {"a zero byte is a character", {std::string("1\0", 2)}, std::string("  1\0  2", 7), 1},
      {"a zero byte is not padding", {std::string("1\0", 2)}, "   1   2", 0},
      {"two numbers with a blank: as typed", {"7 12"}, "   7 12  33", 1},
      {"two numbers with a blank, apart", {"7 12"}, "   7  12  33", 0},
      {"an empty number where blanks meet", {""}, "   7  12", 1},
      {"an empty number in a game without blanks", {""}, "7", 0},
      {"an empty number, a game of nothing", {""}, "", 1},
  };
  for (const Case& c : cases) {
    // The table and the exact rule are both held to the count written in the case, so a failure
    // shows which of the two departs from it.
    WinningFields winning(c.numbers);
    EXPECT_EQ(winning.CountIn(c.game), c.matches) << c.what;
    EXPECT_EQ(CountAsTyped(c.numbers, c.game), c.matches) << c.what << ", as typed";
  }
}

// More different numbers than the table has bits for, some entered twice,
// the last ones among them.
std::vector<std::string> ManyNumbers() {
  std::vector<std::string> numbers;
  // Steps of 17 modulo 1000 do not repeat within 70 steps, so these are 70 different numbers. They
  // pass 1000 at n = 59, which gives 3.
  for (int n = 0; n < 70; ++n) numbers.push_back(std::to_string(n * 17 % 1000));
  // Of these five "0" is already in the list, from n = 0, and the other four are new, which makes
  // 74 different numbers.
  for (const char* again : {"7", "12", "33", "1234", "0"}) numbers.push_back(again);
  // Enters the last ten of the first loop again, 20 to 173, so numbers that come late in the list
  // have to count twice.
  for (int n = 60; n < 70; ++n) numbers.push_back(std::to_string(n * 17 % 1000));
  return numbers;
}

// One table over many games in turn, as the check uses it: each game's
// count is the exact rule's, whatever the games before it held.
TEST(WinningFields, AgreesWithTheExactRuleGameAfterGame) {
  // The empty word and the words with blanks inside or at an end make the joined games below hold
  // runs of blanks of several lengths, at the edges as well as between fields.
  const std::vector<std::string> words = {"7",  "07", "70", "17", "1",    "12", "123", "1234",
                                          "33", "0",  "00", "",   "7 12", " 7", "7 ",  "12345678"};
  std::vector<std::string> games = {"", " ", "  ", "7", "   7  12  33", "7 12 7 12"};
  std::string everyOne;
  for (const std::string& number : ManyNumbers()) everyOne += " " + number;
  games.push_back(everyOne);
  // The cut at the middle may fall inside a number, which leaves a piece of it as the first field.
  // The whole text that follows starts with a blank, so the two parts do not run together, and
  // numbers of the second half stand in the game twice but must still count once per entry.
  games.push_back(everyOne.substr(everyOne.size() / 2) + everyOne);
  for (const std::string& a : words) {
    for (const std::string& b : words) {
      games.push_back(a + " " + b);
      games.push_back("  " + a + "  " + b + " " + a);
    }
  }
  const std::vector<std::vector<std::string>> lists = {
      {"7", "12", "33"},
      {"07", "7", "70", "7"},
      {"1", "12", "123", "1234", "12", "1"},
      {"", "7 12", " 7", "7", "7"},
      {"12345678", "1234567", "0", "00"},
      words,
      ManyNumbers(),
  };
  for (const std::vector<std::string>& numbers : lists) {
    WinningFields winning(numbers);
    for (const std::string& game : games) {
      // The assertion leaves the test at the first game that differs. front() needs a list that is
      // not empty, so a list added above must hold at least one number.
      ASSERT_EQ(winning.CountIn(game), CountAsTyped(numbers, game))
          << "game \"" << game << "\", numbers starting \"" << numbers.front() << "\"";
    }
  }
}

}  // namespace
}  // namespace check
