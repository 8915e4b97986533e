// SPDX-License-Identifier: MIT
#include "odds/odds_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"
#include "odds/combinations.h"

namespace odds {

namespace {

void Count(bool orderCounts) {
  if (orderCounts) {
    CountArrangements();
  } else {
    CountCombinations();
  }
}

// Leaves the odds of k = drawCount correct in combinations and returns the
// line's first words: the pool's count itself when the draw has k numbers,
// otherwise the pool's count over twice the count of the drawn numbers.
std::string StoreOdds(float numbersDrawn, bool orderCounts) {
  auto& game = game::GameSetup;
  game.poolSize = game::NumbersToChooseFrom();
  Count(orderCounts);
  if (game.drawCount == numbersDrawn) return "The ";

  const double poolCount = game.combinations;
  game.poolSize = numbersDrawn;
  Count(orderCounts);
  // No draw of this size exists. A pool that is too small as well (0 / 0)
  // is just as impossible a game, so both are the division-by-zero failure
  // and never an infinite or undefined odds.
  if (game.combinations == 0) console::Raise(console::failure::kDivisionByZero);
  const game::DoubleSteps steps;
  const double odds = game::Stored(poolCount / game::Stored(2 * game.combinations));
  if (!std::isfinite(odds)) console::Raise(console::failure::kOverflow);
  game.combinations = odds;
  return "Approximate ";
}

// A count is never cut at the row's end: a line that would pass column 80
// is broken before its count, each part centred.
void WriteTopPrizeLine(const std::string& oddsPrefix) {
  const std::string words = oddsPrefix + "odds of winning the top prize with a single game are";
  const std::string count = "1 in " + console::RunState.combinationsText;
  const std::string line = words + " " + count;
  console::EndLine();
  if (line.size() <= static_cast<std::size_t>(console::kScreenColumns)) {
    console::PrintLine(console::CentreText(line));
  } else {
    console::PrintLine(console::CentreText(words));
    console::PrintLine(console::CentreText(count));
  }
  console::EndLine();
}

// Only the words are centred; the count follows them, or stands centred on
// the next row when it would pass column 80 there.
void WriteFewerCorrectLine(const std::string& oddsPrefix) {
  console::Print(console::CentreText(oddsPrefix + "odds of getting" +
                                     console::NumberText(game::GameSetup.drawCount) +
                                     " correct are 1 in "));
  const std::string& count = console::RunState.combinationsText;
  const std::size_t lastColumn =
      static_cast<std::size_t>(console::Screen().Column()) + count.size() - 1;
  if (lastColumn <= static_cast<std::size_t>(console::kScreenColumns)) {
    console::PrintLine(count);
  } else {
    console::EndLine();
    console::PrintLine(console::CentreText(count));
  }
}

// The exponent form of NumberText's 64-bit values, with 4 significant digits
// instead of 16: at most 10 characters, up to "1.798D+308". Written from the
// text of the rounded value, since the rounded value itself can lie beyond
// the largest double.
std::string CompactCount(double count) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", std::fabs(count));
  std::string mantissa = text;
  const std::size_t e = mantissa.find('e');
  const int exponent = std::atoi(mantissa.c_str() + e + 1);
  mantissa.resize(e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  std::snprintf(text, sizeof text, "D+%02d", exponent);
  return mantissa + text;
}

std::string GroupedDigits(double count) {
  const std::string digits = console::NumberText(count).substr(1);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

void ShowOdds() {
  auto& game = game::GameSetup;
  const float numbersDrawn =
      console::ReadNumber("How many numbers are actually drawn", console::EntryForm::normal);
  const bool orderCounts =
      console::AskYesNo("Does the order in which the numbers are drawn count [Y/N]? ",
                        console::OtherKeys::ignore) == "y";

  const int lines = console::CheckedInt(std::floor(static_cast<double>(game.pickCount)));
  game.drawCount = game.pickCount;
  for (int line = 1; line <= lines; ++line, game.drawCount -= 1) {
    const std::string oddsPrefix = StoreOdds(numbersDrawn, orderCounts);
    FormatCount();
    if (line == 1) {
      WriteTopPrizeLine(oddsPrefix);
    } else {
      WriteFewerCorrectLine(oddsPrefix);
    }
  }
}

void FormatCount() {
  // Half up, without adding 0.5 first: that sum is itself rounded, which
  // turns 0.49999999999999994 into 1 and odd counts above 2^52 into the
  // next even one.
  const double count = game::GameSetup.combinations;
  double whole = std::floor(count);
  if (count - whole >= 0.5) whole += 1;
  console::RunState.combinationsText =
      std::fabs(whole) >= 1e16 ? CompactCount(whole) : GroupedDigits(whole);
}

}  // namespace odds
