// SPDX-License-Identifier: MIT
#include "shell/banner_text.h"

#include <array>
#include <string>

#include "console/console.h"

namespace shell {

namespace {

// Builds the start screen's lines once, on first use, and hands them out one per call. The
// reader's position is shared: BannerText moves it on and SetBannerReader places it. Positions
// count from 1, and after the last line the reader starts again at the first.
std::string Repeat(char c, int count) {
  return std::string(static_cast<std::size_t>(count), c);
}

using namespace console::box;

// The outer frame is 4 wider than this, for a blank and an inner side at each end. With its own
// two sides, every row of the ticket is 46 characters.
constexpr int kInnerWidth = 40;

// Nothing is padded or cut, so the text must be exactly kInnerWidth characters or the right sides
// fall out of line.
std::string InnerRow(const std::string& inner) {
  return std::string{kDoubleVertical, ' ', kSingleVertical} + inner +
         std::string{kDoubleVertical, ' ', kSingleVertical};
}

// A ticket in two frames: the outer one double on its top and left, the inner
// one double on its bottom and right.
const std::array<std::string, kBannerLines>& Lines() {
  static const std::array<std::string, kBannerLines> lines{
      "Tirvo picks lottery numbers at random, counts the combinations of a game,",
      "reports the odds of winning, wheels key numbers into every game, saves",
      "the games to a file and checks a saved file against the numbers drawn.",
      "Tirvo is free software: copy it and share it, as it is or improved.",
      "",
      "Every combination of a fair draw is equally likely: no way of picking",
      "numbers, by hand or by Tirvo, can improve anyone's odds of winning.",
      "",
      "Play for fun, and never stake more than you can afford to lose.",
      "Choose G, V, C or E from the menu above.",
      kDoubleDownRight + Repeat(kDoubleHorizontal, kInnerWidth + 4) + kDoubleLeftSingleDown,
      std::string{kDoubleVertical, ' ', kSingleDownRight} + Repeat(kSingleHorizontal, kInnerWidth) +
          std::string{kSingleLeftDoubleDown, ' ', kSingleVertical},
      InnerRow("  T  I  R  V  O   lottery number picker "),
      std::string{kDoubleVertical, ' ', kDoubleRightSingleUp} +
          Repeat(kDoubleHorizontal, kInnerWidth) + std::string{kDoubleUpLeft, ' ', kSingleVertical},
      kSingleRightDoubleUp + Repeat(kSingleHorizontal, kInnerWidth + 4) + kSingleUpLeft,
      "Written by the Tirvo team",
  };
  return lines;
}

int nextLine = 1;

}  // namespace

std::string BannerText() {
  const std::string& line = Lines()[static_cast<std::size_t>(nextLine - 1)];
  // From 15 this gives 16; from 16 the remainder is 0, which gives 1.
  nextLine = nextLine % kBannerLines + 1;
  return line;
}

// The line must be from 1 to kBannerLines, since BannerText uses it less one as an index.
void SetBannerReader(int line) {
  nextLine = line;
}

}  // namespace shell
