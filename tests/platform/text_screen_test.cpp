/*
 * Checks the text screen's cursor, wrapping, scrolling, colour and page rules by writing to an
 * in-memory screen and reading back its cells and cursor. Most scrolling tests start from a screen
 * whose rows carry their own numbers, so a row's text afterwards tells which row moved there. Rows
 * and columns count from 1, pages from 0.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "support/failure_of.h"

namespace {

using platform::Scrolling;
using platform::TextScreen;

// A blank row gives "": find_last_not_of then returns npos, and npos + 1 wraps to 0, the length
// kept.
std::string Trimmed(const TextScreen& screen, int row) {
  std::string text = screen.RowText(screen.WrittenPage(), row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A screen with each row r holding the text "row r".
TextScreen Numbered() {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // Locate places each row because a line end on row 24 would scroll row 1 away.
    screen.Locate(row, 1);
    screen.Print("row " + std::to_string(row));
  }
  return screen;
}

TEST(ConsoleRules, WritingIntoColumn80NeverScrolls) {
  for (int row : {24, 25}) {
    TextScreen screen = Numbered();
    screen.Locate(row, 80);
    screen.Print("x");
    EXPECT_EQ(screen.Row(), row);
    EXPECT_EQ(screen.Column(), 80);
    EXPECT_EQ(Trimmed(screen, 1), "row 1");
    // The string index counts from 0, so 79 is column 80.
    EXPECT_EQ(screen.RowText(0, row)[79], 'x');
  }
}

TEST(ConsoleRules, EightyCharactersAndALineEndTakeOneRow) {
  TextScreen screen;
  screen.Locate(5, 1);
  screen.Print(std::string(80, 'a'));
  screen.EndLine();
  // The 80th character leaves the wrap pending; wrapping at once would make the line end land on
  // row 7.
  EXPECT_EQ(screen.Cursor(), (platform::Position{6, 1}));
  screen.Print("b");
  EXPECT_EQ(Trimmed(screen, 6), "b");
}

TEST(ConsoleRules, TextPastColumn80WrapsToTheNextRow) {
  TextScreen screen = Numbered();
  screen.Locate(24, 79);
  screen.Print("abc");
  // Row 24 scrolled up into row 23; row 25 stays where it was.
  EXPECT_EQ(screen.Cursor(), (platform::Position{24, 2}));
  // "a" and "b" fill columns 79 and 80; "c" forces the scroll and starts a blank row 24.
  EXPECT_EQ(Trimmed(screen, 24), "c");
  EXPECT_EQ(screen.RowText(0, 23).substr(78), "ab");
  EXPECT_EQ(Trimmed(screen, 25), "row 25");
}

TEST(ConsoleRules, LineEndOnRow24Or25ScrollsTheTextAreaAndKeepsRow25) {
  for (int row : {24, 25}) {
    TextScreen screen = Numbered();
    screen.Locate(row, 3);
    screen.EndLine();
    EXPECT_EQ(screen.Cursor(), (platform::Position{24, 1}));
    EXPECT_EQ(Trimmed(screen, 1), "row 2");
    EXPECT_EQ(Trimmed(screen, 23), "row 24");
    EXPECT_EQ(Trimmed(screen, 24), "");
    EXPECT_EQ(Trimmed(screen, 25), "row 25");
  }
}

TEST(ConsoleRules, TheConsoleDeviceScrollsTheWholeScreen) {
  TextScreen screen = Numbered();
  screen.Locate(25, 1);
  screen.Print("last", Scrolling::wholeScreen);
  screen.EndLine(Scrolling::wholeScreen);
  EXPECT_EQ(screen.Cursor(), (platform::Position{25, 1}));
  EXPECT_EQ(Trimmed(screen, 1), "row 2");
  // "last" overwrites the four characters "row " of "row 25", and the line end then moves the
  // result up a row.
  EXPECT_EQ(Trimmed(screen, 24), "last25");
  EXPECT_EQ(Trimmed(screen, 25), "");
}

TEST(ConsoleRules, MoveToColumn) {
  struct Case {
    int from;
    int to;
    platform::Position after;
  };
  // A target at or ahead of the cursor stays on row 3; column 30 lies behind 31, so the move goes
  // to row 4.
  for (const Case& c : {Case{1, 20, {3, 20}}, Case{20, 20, {3, 20}}, Case{31, 30, {4, 30}}}) {
    TextScreen screen;
    screen.Locate(3, c.from);
    screen.MoveToColumn(c.to);
    EXPECT_EQ(screen.Cursor(), c.after) << c.from << " to " << c.to;
  }
  TextScreen screen;
  screen.Locate(3, 1);
  screen.Print("ab");
  screen.MoveToColumn(79);
  EXPECT_EQ(screen.RowText(0, 3), "ab" + std::string(78, ' '));
}

TEST(ConsoleRules, ClearFillsThePageInTheCurrentColours) {
  TextScreen screen = Numbered();
  screen.SetColours(14, 1);
  screen.Clear();
  EXPECT_EQ(screen.Cursor(), (platform::Position{1, 1}));
  // 0x1E is background 1 times 16 plus foreground 14. Row 25 is checked because clearing, unlike
  // default scrolling, includes it.
  for (int row : {1, 25}) EXPECT_EQ(screen.At(0, row, 80), (platform::Cell{' ', 0x1E}));
}

TEST(TextPages, WrittenAndShownPagesAreIndependent) {
  TextScreen screen;
  // The written page comes first, the shown page second.
  screen.SetPages(0, 1);
  screen.Print("menu");
  screen.SetPages(1, 1);
  screen.Locate(1, 1);
  screen.Print("work");
  EXPECT_EQ(screen.RowText(0, 1).substr(0, 4), "menu");
  EXPECT_EQ(screen.RowText(1, 1).substr(0, 8), "work    ");
}

TEST(TextPages, AMissingPageIsFailure5AndChangesNothing) {
  TextScreen single(1);
  EXPECT_EQ(testing_support::FailureOf([&] { single.SetPages(0, 1); }), 5);
  EXPECT_EQ(single.ShownPage(), 0);
  EXPECT_THROW(single.Locate(26, 1), platform::Failure);
}

}  // namespace
