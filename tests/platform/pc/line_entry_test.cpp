// SPDX-License-Identifier: MIT
#include "platform/pc/line_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/pc/keyboard.h"
#include "support/session.h"

namespace {

using testing_support::Backspace;
using testing_support::BreakKey;
using testing_support::Delete;
using testing_support::End;
using testing_support::Enter;
using testing_support::Esc;
using testing_support::ExpectRows;
using testing_support::F10;
using testing_support::GameSetupKeys;
using testing_support::Home;
using testing_support::Insert;
using testing_support::Keys;
using testing_support::Left;
using testing_support::Right;
using testing_support::Session;
using testing_support::Up;

// Covers line entry at two levels. ParseNumber is called directly with texts it must accept or
// refuse; the other tests type keys into a Session running the whole program, with a test dialogue
// in place of the one that "g" opens from the menu. The dialogues append each finished entry to a
// container owned by the test, so a test can compare what the rows show with what the caller
// received. Those containers are captured by reference and must outlive the session.
TEST(ParseNumber, AcceptedForms) {
  struct Case {
    std::string text;
    float value;
  };
  // Blank text counts as 0, and D serves as an exponent letter like E. The last text has 255
  // characters, the most that a line entry takes, so its length alone must not make it fail.
  for (const Case& c :
       {Case{"", 0}, Case{"   ", 0}, Case{"49", 49}, Case{" -3 ", -3}, Case{"+7", 7},
        Case{"2.5", 2.5F}, Case{".5", 0.5F}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1D2", 100},
        Case{"-1.5E-1", -0.15F}, Case{"007", 7}, Case{"3.4e38", 3.4e38F},
        Case{"-3.4028234e38", -3.4028234e38F}, Case{"1.5d+2", 150},
        // Below the smallest 32-bit value is not beyond the range: it is 0.
        Case{"1e-50", 0}, Case{std::string(254, '0') + "7", 7}}) {
    const auto value = platform::ParseNumber(c.text);
    // A refused text gives an empty optional, so the test has to stop here before the value is
    // read through it.
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RefusedForms) {
  // Several of these are forms the C library's strtod would take, such as 0x10, inf and nan.
  // Spaces around a number are accepted but a tab is not. 3.4028236e38 lies just past the largest
  // 32-bit float, about 3.4028235e38. The literal "\xE3" "1" is split because a hex escape would
  // otherwise swallow the 1.
  for (const char* text : {"x",
                           "-",
                           "+",
                           ".",
                           "1 2",
                           "12a",
                           "1e",
                           "1e+",
                           "--1",
                           "1..2",
                           "4e38",
                           "3.4028236e38",
                           "-1e39",
                           "1e999",
                           "0x10",
                           "inf",
                           "nan",
                           "\t1",
                           "1\x01",
                           "\xFD",
                           "\xE3"
                           "1",
                           "1,5",
                           "1e5.5",
                           "e5",
                           "D",
                           "1 e5"}) {
    EXPECT_FALSE(platform::ParseNumber(text).has_value()) << '"' << text << '"';
  }
}
// Entries typed through the whole program, inside a test dialogue.

std::function<void()> NumberDialogue(std::vector<float>& numbers) {
  // The second entry uses the staying form, so the "|" printed after it marks where that form left
  // the cursor. The final GetKey holds the page on the screen while the test reads it.
  return [&numbers] {
    console::ClearPage();
    numbers.push_back(platform::ReadNumber("Highest", platform::EntryForm::normal));
    numbers.push_back(platform::ReadNumber("", platform::EntryForm::staying));
    console::Print("|");
    console::GetKey();
  };
}

std::function<void()> TextDialogue(std::vector<std::string>& texts) {
  return [&texts] {
    console::ClearPage();
    // The loop ends only on the text "end", which is stored first. A finished dialogue therefore
    // leaves one more element than the entries under test.
    for (;;) {
      texts.push_back(platform::ReadText("", false, platform::EntryForm::normal));
      if (texts.back() == "end") break;
    }
    console::GetKey();
  };
}

void Idle() {}

Session Start(std::function<void()> dialogue) {
  // The test dialogue takes the first of the three places, the one "g" starts; the other two only
  // need something callable.
  return Session({.pages = 2, .dialogues = shell::Dialogues{std::move(dialogue), Idle, Idle}});
}

TEST(LineEntry, NumbersInBothFormsAndRedoFromStart) {
  std::vector<float> numbers;
  Session session = Start(NumberDialogue(numbers));
  // In the expected rows "^" stands for the visible cursor and the "|" after column 80 closes the
  // row. A "|" further left is one that the dialogue printed.
  session.Press({"g"});
  ExpectRows(session, 1, R"(
Highest? ^                                                                      |
)");
  // A refused number is not returned to the dialogue: ReadNumber itself prints the message,
  // repeats the prompt and reads again. That is why the numbers compared at the end hold 49 and -1
  // with nothing for "4x".
  session.Press({"4x", Enter});
  ExpectRows(session, 1, R"(
Highest? 4x                                                                     |
Redo from start                                                                 |
Highest? ^                                                                      |
)");
  session.Press({"49", Enter});
  ExpectRows(session, 4, R"(
? ^                                                                             |
)");
  session.Press({"-1", Enter});
  // The staying form leaves the cursor right after the typed text.
  ExpectRows(session, 4, R"(
? -1|                                                                           |
)");
  EXPECT_EQ(numbers, (std::vector<float>{49, -1}));
  EXPECT_FALSE(session.Screen().CursorVisible());
}

TEST(LineEntry, EnterAloneIsZeroAndANonNumberInTheStayingFormRedoesBelow) {
  std::vector<float> numbers;
  Session session = Start(NumberDialogue(numbers));
  // Enter alone returns 0 and ends row 1. The refused "abc" then shows that even the staying form
  // moves to a new row when it has to ask again, which puts the repeated prompt on row 4.
  session.Press({"g", Enter, "abc", Enter});
  ExpectRows(session, 1, R"(
Highest?                                                                        |
? abc                                                                           |
Redo from start                                                                 |
? ^                                                                             |
)");
  session.Press({"2.5", Enter});
  ExpectRows(session, 4, R"(
? 2.5|                                                                          |
)");
  EXPECT_EQ(numbers, (std::vector<float>{0, 2.5F}));
}

// The literal "g4\x07" is cut before the "9" because a hex escape takes all the hex digits that
// follow, and \x079 would be the letter y.
TEST(LineEntry, TheLongestNumbersAndControlCharacters) {
  std::vector<float> numbers;
  Session session = Start(NumberDialogue(numbers));
  // A control character is not typed into the line.
  session.Press(
      {"g4\x07"
       "9",
       Enter});
  // Of 300 nines the entry takes 255: far beyond the 32-bit range.
  session.Press({std::string(300, '9'), Enter});
  // The prompt "? " and 255 nines take 257 cells, three full rows and 17 cells of a fourth, so the
  // message is looked for anywhere on the screen instead of on a fixed row.
  EXPECT_NE(session.ScreenText().find("Redo from start"), std::string::npos)
      << session.ScreenText();
  // The 7 is character 255, the last one that fits. If the entry stopped one character earlier,
  // only zeros would be left and the result would be 0.
  session.Press({std::string(254, '0') + "7", Enter});
  EXPECT_EQ(numbers, (std::vector<float>{49, 7}));
}

TEST(LineEntry, EditingKeys) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Press({"g"});
  // Backspace takes back one character, Esc the whole line; extended keys
  // and control characters are not typed.
  session.Press({"ab", Backspace, "c", Up, "\x01", Enter});
  // The newline inside "z\n" ends the entry just as Enter does, so the Enter pressed next finishes
  // a separate, empty entry. The count of five texts below depends on this.
  session.Press({"xy", Esc, "z\n"});
  session.Press({Enter});
  ExpectRows(session, 1, R"(
ac                                                                              |
z                                                                               |
)");
  // At most 255 characters: the rest is not taken.
  session.Press({std::string(300, '7'), Enter});
  session.Press({"end", Enter});
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "ac");
  EXPECT_EQ(texts[1], "z");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[3], std::string(255, '7'));
}

std::function<void()> CancellableDialogue(std::vector<std::optional<std::string>>& entries) {
  return [&entries] {
    console::ClearPage();
    for (;;) {
      entries.push_back(platform::ReadCancellableText("Name:", platform::EntryForm::normal));
      // A cancelled entry is an empty optional, which never equals "end", so cancelling does not
      // leave the loop. The "|" printed next shows where the entry left the cursor: beside the
      // prompt after a cancel, at the start of the next row after Enter.
      if (entries.back() == "end") break;
      console::Print("|");
    }
    console::GetKey();
  };
}

// Esc on an empty line cancels a cancellable entry, the cursor left after
// its prompt; on a line with text it only clears it. An entry that cannot
// be cancelled takes Esc on an empty line as nothing.
TEST(LineEntry, EscOnAnEmptyLineCancelsOnlyACancellableEntry) {
  std::vector<std::optional<std::string>> entries;
  Session session = Start(CancellableDialogue(entries));
  session.Press({"g", Esc});
  ExpectRows(session, 1, R"(
Name:|Name:^                                                                    |
)");
  // This Esc only clears "ab": the rows are the same as before and no entry is added. The Esc in
  // the next press finds the line empty and so makes the second cancel.
  session.Press({"ab", Esc});
  ExpectRows(session, 1, R"(
Name:|Name:^                                                                    |
)");
  session.Press({Esc, "c", Enter});
  ExpectRows(session, 1, R"(
Name:|Name:|Name:c                                                              |
|Name:^                                                                         |
)");
  session.Press({"end", Enter});
  EXPECT_EQ(entries,
            (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "c", "end"}));

  std::vector<std::string> texts;
  Session plain = Start(TextDialogue(texts));
  // If Esc had ended this entry, an empty text would stand before "q" in the result.
  plain.Press({"g", Esc, "q", Enter, "end", Enter});
  EXPECT_EQ(texts, (std::vector<std::string>{"q", "end"}));
}

TEST(LineEntry, TextKeepsEveryCodePageCharacter) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  // Accented letters, box drawing and the rest of code page 437 are typed
  // and echoed as they are.
  session.Press({"g\x82t\xE1\xC9\xFE\x7F", Enter});
  ExpectRows(session, 1, R"(
étß╔■⌂                                                                          |
)");
  session.Press({"end", Enter});
  // Byte 7F is kept although ASCII counts it as a control character, because in this code page it
  // has a glyph of its own.
  EXPECT_EQ(texts, (std::vector<std::string>{"\x82t\xE1\xC9\xFE\x7F", "end"}));
}

// A character the console lacks (an emoji, a CJK ideograph) is refused as it
// is typed, with a beep, in a text and a number entry alike: what the line
// shows is what the program gets.
TEST(LineEntry, ACharacterTheConsoleCannotHoldIsRefusedWithABeep) {
  // Such a character reaches the line entry as an extended key with a scan code set apart for it,
  // so it carries no text that could be inserted.
  const platform::HostEvent unholdable =
      testing_support::ExtendedKey(platform::keys::kScanUnholdable);
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Press({"g"});
  // Taking the sounds here and dropping them leaves only those made while typing to be compared
  // below.
  session.Host().TakeSounds();
  session.Press(std::vector<platform::HostEvent>{unholdable, testing_support::Key("."),
                                                 testing_support::Key("d"), unholdable,
                                                 testing_support::Key("a")});
  // Two refused characters make two beeps, and the three accepted ones between and after them make
  // none.
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<testing_support::Sound>{{0, 0}, {0, 0}}));
  ExpectRows(session, 1, R"(
.da^                                                                            |
)");
  session.Press({Enter, "end", Enter});
  EXPECT_EQ(texts, (std::vector<std::string>{".da", "end"}));

  std::vector<float> numbers;
  Session numberSession = Start(NumberDialogue(numbers));
  numberSession.Press({"g"});
  numberSession.Host().TakeSounds();
  numberSession.Press(std::vector<platform::HostEvent>{testing_support::Key("4"), unholdable,
                                                       testing_support::Key("9")});
  EXPECT_EQ(numberSession.Host().TakeSounds(), (std::vector<testing_support::Sound>{{0, 0}}));
  numberSession.Press({Enter, "1", Enter});
  EXPECT_EQ(numbers, (std::vector<float>{49, 1}));
}

TEST(LineEntry, BackspaceAcrossAWrappedRow) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  // The first 80 characters fill row 1 and the 81st goes to column 1 of row 2. Three Backspaces
  // leave 78, so the cursor has to climb back over the row boundary to column 79 of row 1.
  session.Press({"g", std::string(81, 'w')});
  ExpectRows(session, 1, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
w^                                                                              |
)");
  session.Press({Backspace, Backspace, Backspace});
  ExpectRows(session, 1, R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww^ |
                                                                                |
)");
  session.Press({Enter, "end", Enter});
  EXPECT_EQ(texts[0], std::string(78, 'w'));
}

Keys Times(int count, testing_support::NamedKey key) {
  return Keys(static_cast<std::size_t>(count), key);
}

// A 100-character entry: columns 1-80 of row 1 and 1-20 of row 2.
const std::string kLong = [] {
  // Each character is its own index modulo 10, so one that is lost, doubled or moved breaks the
  // run of digits. Index 80, the first on row 2, is again '0'.
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}();

std::string LongWith(std::size_t index, const std::string& inserted) {
  return kLong.substr(0, index) + inserted + kLong.substr(index);
}
std::string LongWithout(std::size_t index) {
  return kLong.substr(0, index) + kLong.substr(index + 1);
}

TEST(LineEntry, EditingWithinTheLine) {
  struct Case {
    Keys keys;
    std::string text;  // what the entry gives, and what rows 1 and 2 show
    platform::Position cursor;
  };
  const std::string kRow(80, 'w');
  // In the cases with kLong the cursor starts after index 99, at row 2, column 21. Twenty Lefts
  // bring it to index 80, the start of row 2, where Backspace takes index 79 and climbs to column
  // 80 of row 1. Twenty-one Lefts reach index 79 itself, where Delete takes the same character and
  // the cursor stays.
  for (const Case& c : {
           Case{{"12", Left, Left, "3"}, "312", {1, 2}},
           Case{{"123", Left, Delete}, "12", {1, 3}},
           Case{{"abc", Left, Backspace}, "ac", {1, 2}},
           Case{{"abc", Home, "xy"}, "xyabc", {1, 3}},
           Case{{"abc", Home, Right, End, "d"}, "abcd", {1, 5}},
           Case{{"abc", Left, Esc, "z"}, "z", {1, 2}},
           Case{{"abc", Home, Delete, Delete, Delete, "q"}, "q", {1, 2}},
           // At the ends there is nothing to move over or take.
           Case{{"ab", Delete, Right, Home, Backspace, Left}, "ab", {1, 1}},
           // Ins changes nothing, typing still inserts; other extended keys
           // are dropped.
           Case{{"ab", Left, Insert, Up, "x"}, "axb", {1, 3}},
           // Across the wrap of a long entry, both ways.
           Case{{kLong, Home, "x"}, LongWith(0, "x"), {1, 2}},
           Case{{kLong, Home, Delete}, LongWithout(0), {1, 1}},
           Case{Keys{kLong} + Times(21, Left) + Keys{Delete}, LongWithout(79), {1, 80}},
           Case{Keys{kLong} + Times(20, Left) + Keys{Backspace}, LongWithout(79), {1, 80}},
           Case{Keys{kLong} + Times(20, Left) + Keys{"y"}, LongWith(80, "y"), {2, 2}},
           Case{Keys{kLong, Home} + Times(80, Right), kLong, {2, 1}},
           Case{{kLong, Home, End}, kLong, {2, 21}},
           // Back at the end of a full row the cursor waits there as typing
           // left it, and the next character starts row 2.
           Case{{kRow, Left, Right}, kRow, {1, 80}},
           Case{{kRow, Left, Right, "z"}, kRow + "z", {2, 2}},
       }) {
    std::vector<std::string> texts;
    Session session = Start(TextDialogue(texts));
    session.Press({"g"});
    session.Press(c.keys);
    // Rows the case computes, in the form of a block.
    std::string rows;
    // Two rows are always built, the second blank for a text of up to 80 characters. Remains of a
    // longer line that an edit failed to wipe from row 2 would show up as a difference.
    for (const std::string& row :
         {c.text.substr(0, 80), c.text.size() > 80 ? c.text.substr(80) : ""}) {
      rows += row + std::string(80 - row.size(), ' ') + "|\n";
    }
    // Each row of the block is 82 characters long: 80 cells, the bar and the newline. A cursor at
    // row 2, column 2 is therefore index 82 + 1 = 83. The mark replaces whatever character stands
    // there, so "312" with the cursor in column 2 reads "3^2".
    rows[static_cast<std::size_t>((c.cursor.row - 1) * 82 + c.cursor.column - 1)] = '^';
    ExpectRows(session, 1, rows);
    // Enter is pressed wherever the case left the cursor, and the whole line must still be
    // returned, not just the part before it.
    session.Press({Enter, "end", Enter});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], c.text);
  }
}

TEST(LineEntry, AnInsertThatGrowsTheLineAtTheBottomScrollsThePage) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Press({"g"});
  // Each short entry uses up one row, so after 23 of them the cursor is on row 24, the last row of
  // the area that scrolls.
  for (int row = 1; row <= 23; ++row)
    session.Press({std::string("r").append(std::to_string(row)), Enter});
  // From row 24 two full rows: the page scrolled once, the cursor waits
  // after column 80.
  const std::string kTwoRows = kLong + std::string(60, 'w');
  session.Press({kTwoRows});
  ExpectRows(session, 22, R"(
r23                                                                             |
01234567890123456789012345678901234567890123456789012345678901234567890123456789|
01234567890123456789wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww^|
)");
  EXPECT_EQ(session.Cursor(), (platform::Position{24, 80}));
  // The entry began on row 24, but the scroll carried its first character up to row 23. Home must
  // go by the moved start, not by the row where typing began.
  session.Press({Home});
  EXPECT_EQ(session.Cursor(), (platform::Position{23, 1}));
  // The line grows to 161 characters and needs a third row, so the page scrolls once more: the
  // entry now starts on row 22 and its last w stands alone on row 24.
  session.Press({"x"});
  ExpectRows(session, 21, R"(
r23                                                                             |
x^123456789012345678901234567890123456789012345678901234567890123456789012345678|
901234567890123456789wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
w                                                                               |
)");
  // These take the "0" and "1" after the x, leaving 159 characters. The page does not scroll back
  // down: the entry still starts on row 22 and the row it no longer needs is blanked.
  session.Press({Delete, Delete});
  ExpectRows(session, 22, R"(
x^345678901234567890123456789012345678901234567890123456789012345678901234567890|
1234567890123456789wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww |
                                                                                |
)");
  session.Press({Enter, "end", Enter});
  // Index 23 is the 24th entry, after r1 to r23. The append copies kTwoRows from its index 2
  // onwards, skipping the two deleted digits.
  EXPECT_EQ(texts[23], std::string("x").append(kTwoRows, 2));
}

TEST(LineEntry, TheLongestLineRefusesInsertsToo) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Press({"g", std::string(255, '7')});
  // With 255 characters in the line both the x at the start and the y at the end are refused. An
  // insert in front does not push the last character out.
  session.Press({Home, "x", End, "y"});
  ExpectRows(session, 1, R"(
77777777777777777777777777777777777777777777777777777777777777777777777777777777|
)");
  // Room made by a deletion takes one character again.
  session.Press({Home, Delete, "x"});
  session.Press({Enter, "end", Enter});
  EXPECT_EQ(texts[0], std::string("x").append(254, '7'));
}

// Alt+5, Alt+G and Alt+F10 change nothing; pasted text is typed.
TEST(LineEntry, AltKeysAreDroppedAndPastedTextIsTyped) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Press({"g", "123"});
  // Setting the last field to true marks a key event as pasted. The three extended keys arrive
  // just before these, so any text they typed would stand between "123" and "4 y".
  const platform::HostEvent pasted[] = {{platform::HostEvent::Kind::key, "4", 0, true},
                                        {platform::HostEvent::Kind::key, " ", 0, true},
                                        {platform::HostEvent::Kind::key, "y", 0, true}};
  session.Press({testing_support::ExtendedKey(124), testing_support::ExtendedKey(34),
                 testing_support::ExtendedKey(113), pasted[0], pasted[1], pasted[2]});
  ExpectRows(session, 1, R"(
1234 y^                                                                         |
)");
  session.Press({Enter, "end", Enter});
  EXPECT_EQ(texts[0], "1234 y");
}

TEST(LineEntry, TheStayingFormEndsRightAfterAnEditedLine) {
  std::vector<float> numbers;
  Session session = Start(NumberDialogue(numbers));
  session.Press({"g49", Enter});
  // Enter comes while the cursor is still just after the 3, in the middle of "312". The dialogue's
  // "|" must nevertheless land after the last character and not overwrite the 1.
  session.Press({"12", Left, Left, "3", Enter});
  ExpectRows(session, 2, R"(
? 312|                                                                          |
)");
  EXPECT_EQ(numbers, (std::vector<float>{49, 312}));
}

TEST(SoftKey, F10TypesAtTheCursor) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  session.Keyboard().LoadSoftKey("45");
  session.Press({"g19"});
  // Left puts the cursor between 1 and 9, and the soft key's "45" is inserted there like typed
  // characters, giving 1459.
  session.Press({Left, F10});
  session.Press({Enter, "end", Enter});
  EXPECT_EQ(texts[0], "1459");
}

// However an entry is left, the cursor is again as it was before it.
std::function<void()> InterruptedDialogue(bool cursorBefore, std::optional<bool>& cursorAfter) {
  // The flag is captured by value because the parameter is gone by the time the dialogue runs; the
  // result is captured by reference so that the test can read it.
  return [cursorBefore, &cursorAfter] {
    console::ClearPage();
    console::Screen().SetCursorVisible(cursorBefore);
    try {
      platform::ReadNumber("Highest", platform::EntryForm::normal);
    } catch (...) {
      // The state is read while the exception is on its way out, before any outer handler could
      // change the cursor and hide what ReadNumber left behind.
      cursorAfter = console::Screen().CursorVisible();
      // Rethrowing lets the break or the signal carry on to the program's own handling; swallowing
      // it would let the dialogue end as if nothing had happened.
      throw;
    }
    cursorAfter = console::Screen().CursorVisible();
    console::GetKey();
  };
}

TEST(LineEntry, TheCursorIsAsBeforeOnEveryWayOut) {
  struct Case {
    const char* way;
    std::vector<platform::HostEvent> events;  // a signal is not a key
  };
  for (const bool before : {false, true}) {
    for (const Case& c : {
             Case{"Enter after Redo from start", {}},
             Case{"a break key", {BreakKey()}},
             Case{"a terminating signal", {testing_support::Signal(SIGTERM)}},
         }) {
      std::optional<bool> cursorAfter;
      Session session = Start(InterruptedDialogue(before, cursorAfter));
      session.Press({"g"});
      // During an entry the cursor is visible whatever it was before, which makes the later
      // comparison with a hidden cursor meaningful.
      EXPECT_TRUE(session.Screen().CursorVisible()) << c.way;
      if (c.events.empty()) {
        session.Press({"x", Enter, "12", Left, Enter});
      } else {
        // One character is typed first so that the interruption comes in the middle of an entry.
        session.Press({"1"});
        session.Press(c.events);
      }
      // An empty optional would mean that the entry was never left, so there would be no state to
      // compare.
      ASSERT_TRUE(cursorAfter.has_value()) << c.way;
      EXPECT_EQ(*cursorAfter, before) << c.way;
      EXPECT_EQ(session.Screen().CursorVisible(), before) << c.way;
    }
  }
}

TEST(SoftKey, F10TypesItsTextInALineEntryOnly) {
  std::vector<std::string> texts;
  Session session = Start(TextDialogue(texts));
  // Only the first 15 characters are kept, which cuts the text after the 4 of "49". The 9 and
  // Enter typed later complete that entry.
  session.Keyboard().LoadSoftKey("7\r12\r33\r41\r45\r49\r\r");
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r12\r33\r41\r45\r4");
  // At the menu F10 is an extended key like any other, and does nothing.
  session.Press({F10});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  session.Press({"g"});
  // One press answers five entries in a row, through "45" and its Enter. The remaining 4 becomes
  // the start of the sixth.
  session.Press({F10});
  session.Press({"9", Enter, "end", Enter});
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "12", "33", "41", "45", "49", "end"}));
}

TEST(SoftKey, WhatF10HasLeftIsDroppedByTheNextReadOfAnotherKind) {
  Session session;
  session.Keyboard().LoadSoftKey("7\r12\r33\r");
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n"});
  session.Press({F10});
  // "7" and Enter answered the games question; "12" is not typed into the
  // file name asked for later.
  session.Press({"sxs", Enter});
  EXPECT_TRUE(std::filesystem::exists(session.Directory() / "TIRVO.DTA"));
  // Had the rest of the soft key still been waiting, its "12" and Enter would have answered the
  // file name question.
  EXPECT_FALSE(std::filesystem::exists(session.Directory() / "12"));
}

}  // namespace
