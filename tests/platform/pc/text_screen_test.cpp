// SPDX-License-Identifier: MIT
#include "platform/pc/text_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc/failure.h"
#include "support/failure_of.h"

namespace {

using platform::Scrolling;
using platform::TextScreen;

// Tests TextScreen on its own, without a host or a session: where the cursor goes, when text wraps
// and scrolls, how the pages stay apart, and which cells count as changed since the last drawing.
// Numbered gives each row its own text, so a row that has moved can be recognised by its number.
// ChangesOf turns the record of the shown page into a string. The change tests call Drawn first to
// empty that record, then edit and compare.
std::string Trimmed(const TextScreen& screen, int row) {
  std::string text = screen.RowText(screen.WrittenPage(), row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A screen with each row r holding the text "row r".
TextScreen Numbered() {
  TextScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // Each row is placed with Locate instead of a line end, which on rows 24 and 25 would scroll
    // away rows already written.
    screen.Locate(row, 1);
    screen.Print("row " + std::to_string(row));
  }
  return screen;
}

TEST(ConsoleRules, WritingIntoColumn80NeverScrolls) {
  struct Case {
    int row;
    int column;
    std::string text;
  };
  for (const Case& c : {Case{24, 80, "x"}, Case{25, 80, "x"}, Case{24, 78, "abx"},
                        Case{25, 1, std::string(79, '=') + "x"}}) {
    TextScreen screen = Numbered();
    screen.Locate(c.row, c.column);
    screen.Print(c.text);
    EXPECT_EQ(screen.Cursor(), (platform::Position{c.row, 80})) << c.text;
    // The cursor rests on column 80 with the wrap pending; it is the next character that would
    // move to a new row. Without this delay, filling row 24 would already scroll the page and row
    // 1 would no longer read "row 1".
    EXPECT_TRUE(screen.Pending()) << c.text;
    EXPECT_EQ(Trimmed(screen, 1), "row 1");
    EXPECT_EQ(screen.RowText(0, c.row)[79], 'x');
  }
}

TEST(ConsoleRules, EightyCharactersAndALineEndTakeOneRow) {
  TextScreen screen;
  screen.Locate(5, 1);
  screen.Print(std::string(80, 'a'));
  // The line end uses up the pending wrap instead of adding to it, so the cursor goes to row 6 and
  // not to row 7.
  screen.EndLine();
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
  EXPECT_EQ(Trimmed(screen, 24), "c");
  EXPECT_EQ(screen.RowText(0, 23).substr(78), "ab");
  EXPECT_EQ(Trimmed(screen, 25), "row 25");
}

TEST(ConsoleRules, ALongPrintWrapsAndScrollsRowByRow) {
  TextScreen screen = Numbered();
  screen.Locate(23, 75);
  // Six a's fill columns 75 to 80 of row 23, and the 80 b's then fill row 24 without a scroll.
  // Only the first c needs another row, so the text area scrolls once: "row 22" moves to row 21
  // and the b's to row 23.
  screen.Print(std::string(6, 'a') + std::string(80, 'b') + "ccc");
  EXPECT_EQ(screen.Cursor(), (platform::Position{24, 4}));
  EXPECT_EQ(Trimmed(screen, 21), "row 22");
  EXPECT_EQ(screen.RowText(0, 22), "row 23" + std::string(68, ' ') + "aaaaaa");
  EXPECT_EQ(screen.RowText(0, 23), std::string(80, 'b'));
  EXPECT_EQ(Trimmed(screen, 24), "ccc");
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
  // "last" covers the first four characters of "row 25" and leaves "last25". The whole-screen
  // scroll then carries row 25 up into row 24, which a text area scroll would not do.
  screen.Print("last", Scrolling::wholeScreen);
  screen.EndLine(Scrolling::wholeScreen);
  EXPECT_EQ(screen.Cursor(), (platform::Position{25, 1}));
  EXPECT_EQ(Trimmed(screen, 1), "row 2");
  EXPECT_EQ(Trimmed(screen, 24), "last25");
  EXPECT_EQ(Trimmed(screen, 25), "");
}

// Many scrolls of both areas in turn, each row checked against a page whose
// rows are copied up one by one; each new last row is blank in the colours
// of its scroll.
TEST(ConsoleRules, ScrollsOfEitherAreaMoveEveryRowUpByOne) {
  TextScreen screen = Numbered();
  std::vector<std::string> copied;
  for (int row = 1; row <= TextScreen::kRows; ++row) copied.push_back("row " + std::to_string(row));
  for (int line = 1; line <= 70; ++line) {
    const bool textArea = line % 3 == 0;
    const Scrolling scrolling = textArea ? Scrolling::textArea : Scrolling::wholeScreen;
    const int last = textArea ? TextScreen::kTextAreaRows : TextScreen::kRows;
    const std::string text = "line " + std::to_string(line);
    screen.SetColours(line % 16, 1);
    screen.Locate(last, 1);
    screen.Print(text, scrolling);
    screen.EndLine(scrolling);
    // Replacing the whole row in the model matches the screen because the new text is never
    // shorter than the one it covers, so nothing of the old text sticks out behind it.
    copied[static_cast<std::size_t>(last - 1)] = text;
    copied.erase(copied.begin());
    // The erase moved row 25 up as well. For a text area scroll the blank goes in at index 23, in
    // front of it, which pushes it back to row 25; for the whole screen the blank goes to the very
    // end.
    copied.insert(copied.begin() + (last - 1), "");
    ASSERT_EQ(screen.At({last, 1}, 0).colour, 0x10 | (line % 16)) << line;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      ASSERT_EQ(Trimmed(screen, row), copied[static_cast<std::size_t>(row - 1)])
          << "row " << row << " after line " << line;
    }
  }
}

// A scroll of one page leaves the rows of the other where they were.
TEST(ConsoleRules, EachPageScrollsOnItsOwn) {
  TextScreen screen = Numbered();
  screen.SetPages(1, 0);
  screen.Locate(24, 1);
  screen.Print("other");
  screen.EndLine();
  screen.SetPages(0, 0);
  screen.Locate(25, 1);
  screen.EndLine(Scrolling::wholeScreen);
  EXPECT_EQ(screen.RowText(1, 23).substr(0, 6), "other ");
  EXPECT_EQ(screen.RowText(1, 24), std::string(80, ' '));
  EXPECT_EQ(Trimmed(screen, 1), "row 2");
  EXPECT_EQ(Trimmed(screen, 24), "row 25");
}

TEST(ConsoleRules, MoveToColumn) {
  struct Case {
    int from;
    int to;
    platform::Position after;
  };
  // A move to the column the cursor is already in stays on the row. Only a target to the left,
  // such as 30 from 31, goes on to the next row.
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
  // 0x1E is background 1 and foreground 14. Row 25 is checked too because a clear covers it,
  // although the text area's scrolls leave it alone.
  for (int row : {1, 25}) EXPECT_EQ(screen.At({row, 80}, 0), (platform::Cell{' ', 0x1E}));
}

TEST(TextPages, WrittenAndShownPagesAreIndependent) {
  TextScreen screen;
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
  // The shown page is still 0, so the missing page is refused before any part of the switch takes
  // effect.
  EXPECT_EQ(single.ShownPage(), 0);
  EXPECT_THROW(single.Locate(26, 1), platform::Failure);
}

// The shown page's changes as "row:first-last" for each changed row, and
// "cursor" when the cursor changed.
std::string ChangesOf(const TextScreen& screen) {
  const platform::ChangeRecord& changes = screen.Changes(screen.ShownPage());
  std::string text;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (!changes.RowChanged(row)) continue;
    const platform::ColumnSpan span = changes.Span(row);
    text += std::to_string(row) + ":" + std::to_string(span.first) + "-" +
            std::to_string(span.last) + " ";
  }
  if (screen.CursorChanged()) text += "cursor";
  return text;
}

// The strings keep the space after each row, as ChangesOf writes it, so that "cursor" can be
// appended directly.
std::string RowsChanged(int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row) text += std::to_string(row) + ":1-80 ";
  return text;
}

TEST(ChangesSinceDrawn, ANewScreenIsAllChangedAndDrawingClearsIt) {
  TextScreen screen;
  EXPECT_EQ(ChangesOf(screen), RowsChanged(1, 25) + "cursor");
  screen.Drawn();
  EXPECT_EQ(ChangesOf(screen), "");
  EXPECT_FALSE(screen.Changes(0).Any());
}

TEST(ChangesSinceDrawn, EachEditMarksWhatItChanged) {
  struct Case {
    const char* edit;
    void (*apply)(TextScreen&);
    std::string changes;
  };
  const Case cases[] = {
      {"print",
       [](TextScreen& s) {
         s.Locate(3, 5);
         s.Print("abc");
       },
       "3:5-7 cursor"},
      {"two prints on one row",
       [](TextScreen& s) {
         // A row keeps one span, not a list: columns 40 and 10 are joined to 10-40, and the
         // untouched cells between them count as changed.
         s.Locate(3, 40);
         s.Print("x");
         s.Locate(3, 10);
         s.Print("y");
       },
       "3:10-40 cursor"},
      {"wrap past column 80",
       [](TextScreen& s) {
         s.Locate(5, 79);
         s.Print("abc");
       },
       "5:79-80 6:1-1 cursor"},
      {"a print over three rows",
       [](TextScreen& s) {
         // From column 50 the 170 characters split into 31 on row 3, 80 on row 4 and 59 on row 5.
         s.Locate(3, 50);
         s.Print(std::string(170, 'x'));
       },
       "3:50-80 4:1-80 5:1-59 cursor"},
      {"a print that fills its row",
       [](TextScreen& s) {
         // The tenth character lands in column 80 and the wrap stays pending, so row 9 is not
         // marked.
         s.Locate(8, 71);
         s.Print(std::string(10, 'x'));
       },
       "8:71-80 cursor"},
      {"locate only", [](TextScreen& s) { s.Locate(7, 7); }, "cursor"},
      {"line end without scrolling",
       [](TextScreen& s) {
         s.Locate(7, 7);
         s.EndLine();
       },
       "cursor"},
      {"empty print", [](TextScreen& s) { s.Print(""); }, ""},
      {"cursor shown", [](TextScreen& s) { s.SetCursorVisible(true); }, "cursor"},
      {"cursor hidden as it was", [](TextScreen& s) { s.SetCursorVisible(false); }, ""},
      {"colours alone", [](TextScreen& s) { s.SetColours(14, 1); }, ""},
      {"text area scrolls",
       [](TextScreen& s) {
         s.Locate(24, 1);
         s.EndLine();
       },
       RowsChanged(1, 24) + "cursor"},
      {"whole screen scrolls",
       [](TextScreen& s) {
         s.Locate(25, 80);
         s.Print("ab", Scrolling::wholeScreen);
       },
       RowsChanged(1, 25) + "cursor"},
      {"clear", [](TextScreen& s) { s.Clear(); }, RowsChanged(1, 25) + "cursor"},
      {"a print into a row the scroll changed",
       [](TextScreen& s) {
         s.Locate(24, 1);
         s.EndLine();
         s.Print("ab");
       },
       RowsChanged(1, 24) + "cursor"},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    // A new screen counts as changed throughout, which would hide what the edit itself marks.
    screen.Drawn();
    c.apply(screen);
    EXPECT_EQ(ChangesOf(screen), c.changes) << c.edit;
  }
}

TEST(ChangesSinceDrawn, ChangesAddUpUntilTheyAreDrawn) {
  TextScreen screen;
  screen.Drawn();
  screen.Locate(2, 70);
  screen.Print("a");
  screen.Locate(9, 1);
  screen.Print("b");
  screen.Locate(2, 3);
  screen.Print("c");
  EXPECT_EQ(ChangesOf(screen), "2:3-70 9:1-1 cursor");
  screen.Drawn();
  EXPECT_EQ(ChangesOf(screen), "");
  // A row a scroll changed whole is changed in part again once drawn.
  screen.Locate(24, 1);
  screen.EndLine();
  screen.Drawn();
  screen.Print("de");
  EXPECT_EQ(ChangesOf(screen), "24:1-2 cursor");
}

TEST(ChangesSinceDrawn, APageSwitchChangesTheWholeShownPage) {
  TextScreen screen;
  screen.Drawn();
  // Writing the hidden page changes nothing shown; its own record keeps it.
  screen.SetPages(1, 0);
  screen.Locate(4, 4);
  screen.Print("x");
  EXPECT_EQ(ChangesOf(screen), "cursor");
  screen.Drawn();
  // Drawn emptied the record of the shown page only. Row 4 of the hidden page was never drawn, so
  // its mark has to remain.
  EXPECT_TRUE(screen.Changes(1).RowChanged(4));

  screen.SetPages(1, 1);
  // All rows count as changed although only row 4 of this page was written, since the display
  // still holds the other page.
  EXPECT_EQ(ChangesOf(screen), RowsChanged(1, 25));
  screen.Drawn();
  // Another written page alone is no switch of what is shown.
  screen.SetPages(0, 1);
  EXPECT_EQ(ChangesOf(screen), "");
}

}  // namespace
