// SPDX-License-Identifier: MIT
// The terminal model against what xterm does with the sequences ncurses sends.

#include <gtest/gtest.h>

#include "terminal_model.h"

namespace bench {
namespace {

// Feeds raw bytes to a fresh model and compares the result with what a terminal would show. The
// table's cases each run on 3 rows of 5 columns and compare the whole screen text, trailing blanks
// included, so a stray blank fails like a stray glyph. Colours do not appear in that text, so a
// separate test reads them from the cells.
struct Case {
  const char* name;
  std::string bytes;
  std::string screen;  // 3 rows of 5 columns
};

// Names the case in the test's output instead of its bytes.
void PrintTo(const Case& sequence, std::ostream* out) {
  *out << sequence.name;
}

class Model : public testing::TestWithParam<Case> {};

TEST_P(Model, ShowsWhatTheTerminalShows) {
  TerminalModel model(3, 5);
  model.Feed(GetParam().bytes);
  EXPECT_EQ(model.ScreenText(), GetParam().screen);
}

// In the region case, scrolling is limited to rows 0 and 1: the line feed on row 1 moves the 2 up
// and leaves the 3 alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Model,
    testing::Values(
        Case{"WritingTheLastColumnWrapsOnlyAtTheNextGlyph", "abcde\rX", "Xbcde\n     \n     \n"},
        Case{"ThePendingWrapGoesToTheNextRow", "abcdef", "abcde\nf    \n     \n"},
        Case{"CursorPositionAndEraseToLineEnd", "xxxxx\x1b[1;3H\x1b[K\x1b[3;2Hy",
             "xx   \n     \n y   \n"},
        Case{"RepeatsTheLastGlyph", "\xe2\x95\x90\x1b[3b",
             "\xe2\x95\x90\xe2\x95\x90"
             "\xe2\x95\x90\xe2\x95\x90 \n     \n"
             "     \n"},
        Case{"InsertsAtTheBottomRightCorner", "\x1b[3;1Habcd\x1b[3;4H\x1b[4hX\x1b[4l",
             "     \n     \nabcXd\n"},
        Case{"ALineFeedOnTheLastRowScrolls", "a\nb\nc\nd", " b   \n  c  \n   d \n"},
        Case{"ScrollingRegionKeepsTheRowsOutsideIt", "1\r\n2\r\n3\x1b[1;2r\x1b[2;1H\n",
             "2    \n     \n3    \n"},
        Case{"TheAlternateScreenStartsEmpty", "abc\x1b[?1049hd", "   d \n     \n     \n"}),
    [](const testing::TestParamInfo<Case>& sequence) { return std::string(sequence.param.name); });

// 44 sets background 4, and 93 sets foreground 93 - 90 + 8 = 11. The x covers column 0 only, so
// columns 1 and 2 show the erase's own colour.
TEST(ModelColours, EraseFillsWithTheCurrentBackground) {
  TerminalModel model(1, 3);
  model.Feed("\x1b[93;44m\x1b[2Jx");
  for (int column = 0; column < 3; ++column) EXPECT_EQ(model.At(0, column).background, 4);
  EXPECT_EQ(model.At(0, 0).foreground, 11);
}

}  // namespace
}  // namespace bench
