/*
 * Checks how typed lines become numbers and texts, first by calling ParseNumber directly and then
 * by sending keys through a whole program session. In a session "g" at the menu opens a small test
 * dialogue, which reads entries, stores them in the globals below and then waits for a key, so the
 * screen can be examined. Since the dialogues are plain functions, those globals are the only way
 * back to the test, and each test clears the ones it uses before starting its session. The later
 * tests cover editing across wrapped rows, the text loaded for F10 and the cursor's state after an
 * entry is left.
 */
#include "platform/line_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/keyboard.h"
#include "support/session.h"

namespace {

using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;
using testing_support::Trimmed;

TEST(ParseNumber, AcceptedForms) {
  struct Case {
    std::string text;
    float value;
  };
  // Empty and blank text count as 0, and D is taken as an exponent sign like E, so "1D2" is 100.
  // The last case has 254 zeros and a 7, which is 255 characters, the longest line an entry takes.
  for (const Case& c :
       {Case{"", 0}, Case{"   ", 0}, Case{"49", 49}, Case{" -3 ", -3}, Case{"+7", 7},
        Case{"2.5", 2.5F}, Case{".5", 0.5F}, Case{"7.", 7}, Case{"1e3", 1000}, Case{"1D2", 100},
        Case{"-1.5E-1", -0.15F}, Case{"007", 7}, Case{"3.4e38", 3.4e38F},
        Case{"-3.4028234e38", -3.4028234e38F}, Case{"1.5d+2", 150},
        // Below the smallest 32-bit value is not beyond the range: it is 0.
        Case{"1e-50", 0}, Case{std::string(254, '0') + "7", 7}}) {
    const auto value = platform::ParseNumber(c.text);
    // Stops here on a refusal, because the next line dereferences the optional.
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RefusedForms) {
  // A text is refused as a whole: "12a" does not give 12. The largest 32-bit value is about
  // 3.4028235e38, so 3.4028236e38 is refused while -3.4028234e38 is accepted above. The literal
  // "\xE3" "1" is split because a hex escape takes in all the hex digits that follow it.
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

std::vector<float> numbers;
// Holds what TextDialogue has read, in order, as numbers does for NumberDialogue. Both outlive a
// test, so a missing clear() would leave the entries of an earlier one in front.
std::vector<std::string> texts;

// Reads one number in each form. The bar is printed wherever the second entry leaves the cursor,
// which makes that place visible on the screen, and GetKey then holds the page.
void NumberDialogue() {
  console::ClearPage();
  numbers.push_back(platform::ReadNumber("Highest", platform::EntryForm::normal));
  numbers.push_back(platform::ReadNumber("", platform::EntryForm::staying));
  console::Print("|");
  console::GetKey();
}

// Reads lines until "end", which is stored as well, so texts holds one item more than the lines
// before it.
void TextDialogue() {
  console::ClearPage();
  for (;;) {
    // With these arguments nothing is shown before the typed text. It starts in column 1, so the
    // character at index 0 stands in column 1 and the one at index 79 in column 80.
    texts.push_back(platform::ReadText("", false, platform::EntryForm::normal));
    if (texts.back() == "end") break;
  }
  console::GetKey();
}

void Idle() {}

// Puts the dialogue in the first place, the one "g" opens; the other two do nothing.
Session Start(void (*dialogue)()) {
  return Session({.pages = 2, .dialogues = shell::Dialogues{dialogue, Idle, Idle}});
}

TEST(LineEntry, NumbersInBothFormsAndRedoFromStart) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  session.Type("g");
  EXPECT_EQ(session.Row(1).substr(0, 9), "Highest? ");
  EXPECT_TRUE(session.Screen().CursorVisible());
  session.Type("4x\r");
  // "4x" is not a number, so the message takes row 2 and the question is put again with its prompt
  // on row 3. The second entry therefore starts on row 4.
  EXPECT_EQ(session.Row(2).substr(0, 16), "Redo from start ");
  EXPECT_EQ(session.Row(3).substr(0, 10), "Highest?  ");
  EXPECT_TRUE(session.Screen().CursorVisible());
  session.Type("49\r");
  EXPECT_EQ(session.Row(4).substr(0, 3), "?  ");
  session.Type("-1\r");
  // The staying form leaves the cursor right after the typed text.
  EXPECT_EQ(session.Row(4).substr(0, 6), "? -1| ");
  // The refused "4x" has left nothing behind: only accepted values are returned to the dialogue.
  EXPECT_EQ(numbers, (std::vector<float>{49, -1}));
  EXPECT_FALSE(session.Screen().CursorVisible());
}

TEST(LineEntry, EnterAloneIsZeroAndANonNumberInTheStayingFormRedoesBelow) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  // The first Enter answers "Highest" with 0, and "abc" goes to the second entry. Although that
  // entry is of the staying form, its refusal moves on to a new row for the message and another
  // for the new question.
  session.Type("g\rabc\r");
  EXPECT_EQ(session.Row(2).substr(0, 6), "? abc ");
  EXPECT_EQ(session.Row(3).substr(0, 16), "Redo from start ");
  session.Type("2.5\r");
  EXPECT_EQ(session.Row(4).substr(0, 7), "? 2.5| ");
  EXPECT_EQ(numbers, (std::vector<float>{0, 2.5F}));
}

// The literal "g4\x07" "9\r" is in two parts because "\x079" would be read as a single escape.
// With the control character dropped, the entry is 49.
TEST(LineEntry, TheLongestNumbersAndControlCharacters) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  // A control character is not typed into the line.
  session.Type(
      "g4\x07"
      "9\r");
  // Of 300 nines the entry takes 255: far beyond the 32-bit range.
  session.Type(std::string(300, '9') + "\r");
  // The 255 digits wrap over several rows, so the message is looked for on the whole screen
  // instead of in a row worked out by hand.
  EXPECT_NE(session.ScreenText().find("Redo from start"), std::string::npos)
      << session.ScreenText();
  // Exactly 255 characters. If the entry took one fewer, the 7 would be lost and the result would
  // be 0.
  session.Type(std::string(254, '0') + "7\r");
  EXPECT_EQ(numbers, (std::vector<float>{49, 7}));
}

TEST(LineEntry, EditingKeys) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Type("g");
  // Backspace takes back one character, Esc the whole line; extended keys
  // and control characters are not typed.
  session.Press({Key("a"), Key("b"), Key("\b"), Key("c"), ExtendedKey(72), Key("\x01"),
                 testing_support::kEnter});
  // Esc removes "xy" and the entry goes on with "z". The "\n" ends the line just as "\r" does, so
  // the "\r" typed next makes an empty third entry.
  session.Press({Key("x"), Key("y"), Key("\x1b"), Key("z"), Key("\n")});
  session.Type("\r");
  EXPECT_EQ(session.Row(1).substr(0, 3), "ac ");
  EXPECT_EQ(session.Row(2).substr(0, 3), "z  ");
  // At most 255 characters: the rest is not taken.
  session.Type(std::string(300, '7') + "\r");
  session.Type("end\r");
  // Checked before the indexing below: the four lines and "end".
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "ac");
  EXPECT_EQ(texts[1], "z");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[3], std::string(255, '7'));
}

TEST(LineEntry, TextKeepsEveryCodePageCharacter) {
  texts.clear();
  Session session = Start(TextDialogue);
  // Accented letters, box drawing and the rest of code page 437 are typed
  // and echoed as they are.
  session.Type("g\x82t\xE1\xC9\xFE\x7F\r");
  // \x7F is a character of the line here and takes nothing back. The blank at the end of the
  // expected text shows that no further character was echoed.
  EXPECT_EQ(session.Row(1).substr(0, 7), "\x82t\xE1\xC9\xFE\x7F ");
  session.Type("end\r");
  EXPECT_EQ(texts, (std::vector<std::string>{"\x82t\xE1\xC9\xFE\x7F", "end"}));
}

TEST(LineEntry, BackspaceAcrossAWrappedRow) {
  texts.clear();
  Session session = Start(TextDialogue);
  // Eighty characters fill row 1 and the 81st stands alone on row 2. Of the three backspaces, the
  // first empties row 2 and the other two take columns 80 and 79 of row 1, which leaves 78.
  session.Type("g" + std::string(81, 'w'));
  EXPECT_EQ(session.Row(2).substr(0, 2), "w ");
  session.Type("\b\b\b");
  EXPECT_EQ(session.Row(1), std::string(78, 'w') + "  ");
  session.Type("\rend\r");
  EXPECT_EQ(texts[0], std::string(78, 'w'));
}

// The editing keys by name; a script mixes them with typed text.
const platform::HostEvent kLeft = ExtendedKey(platform::keys::kScanLeft);
const platform::HostEvent kRight = ExtendedKey(platform::keys::kScanRight);
const platform::HostEvent kHome = ExtendedKey(platform::keys::kScanHome);
const platform::HostEvent kEnd = ExtendedKey(platform::keys::kScanEnd);
const platform::HostEvent kDelete = ExtendedKey(platform::keys::kScanDelete);
const platform::HostEvent kIns = ExtendedKey(82);
const platform::HostEvent kUp = ExtendedKey(72);
const platform::HostEvent kBackspace = Key("\b");
const platform::HostEvent kEsc = Key("\x1b");

// One item of a script: either a text, giving one key for each byte, or a single event. The
// constructors are not explicit, so a braced list can mix both kinds.
struct Step {
  Step(const std::string& text) {
    for (char c : text) events.push_back(Key(std::string(1, c)));
  }
  // Needed for string literals in a Script list: going from const char* to std::string and then to
  // Step would take two user-defined conversions, and an implicit conversion allows one.
  Step(const char* text) : Step(std::string(text)) {}
  Step(platform::HostEvent key) : events{std::move(key)} {}
  std::vector<platform::HostEvent> events;
};

// Repeats one key. The count must not be negative, as the cast would turn it into a huge size.
Step Times(int count, const platform::HostEvent& key) {
  Step step("");
  step.events.assign(static_cast<std::size_t>(count), key);
  return step;
}

// Joins the steps in the order given into the flat list of events that a session takes.
std::vector<platform::HostEvent> Script(std::initializer_list<Step> steps) {
  std::vector<platform::HostEvent> keys;
  for (const Step& step : steps) keys.insert(keys.end(), step.events.begin(), step.events.end());
  return keys;
}

// A 100-character entry: columns 1-80 of row 1 and 1-20 of row 2.
const std::string kLong = [] {
  std::string text;
  // Each digit is its index modulo 10, so a character lost, doubled or shifted by an edit shows in
  // the comparison. Index 80, the first of row 2, is a 0 again.
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}();

// Inserts in front of the character at index; 100 would append, and a larger index makes substr
// throw.
std::string LongWith(std::size_t index, const std::string& inserted) {
  return kLong.substr(0, index) + inserted + kLong.substr(index);
}
// The index must be below 100, since substr(index + 1) throws when it starts past the end of the
// text.
std::string LongWithout(std::size_t index) {
  return kLong.substr(0, index) + kLong.substr(index + 1);
}

TEST(LineEntry, EditingWithinTheLine) {
  struct Case {
    std::vector<platform::HostEvent> keys;
    std::string text;  // what the entry gives, and what rows 1 and 2 show
    platform::Position cursor;
  };
  const std::string kRow(80, 'w');
  // The cursor at index i normally stands in row 1 + i / 80, column 1 + i % 80. After kLong it is
  // at index 100, which is {2, 21}. Twenty-one steps left reach index 79 at {1, 80}, where Delete
  // takes that character. Twenty steps reach index 80 at {2, 1}, where Backspace takes index 79
  // too, so both cases end with the same text and cursor.
  for (const Case& c : {
           Case{Script({"12", kLeft, kLeft, "3"}), "312", {1, 2}},
           Case{Script({"123", kLeft, kDelete}), "12", {1, 3}},
           Case{Script({"abc", kLeft, kBackspace}), "ac", {1, 2}},
           Case{Script({"abc", kHome, "xy"}), "xyabc", {1, 3}},
           Case{Script({"abc", kHome, kRight, kEnd, "d"}), "abcd", {1, 5}},
           Case{Script({"abc", kLeft, kEsc, "z"}), "z", {1, 2}},
           Case{Script({"abc", kHome, kDelete, kDelete, kDelete, "q"}), "q", {1, 2}},
           // At the ends there is nothing to move over or take.
           Case{Script({"ab", kDelete, kRight, kHome, kBackspace, kLeft}), "ab", {1, 1}},
           // Ins changes nothing, typing still inserts; other extended keys
           // are dropped.
           Case{Script({"ab", kLeft, kIns, kUp, "x"}), "axb", {1, 3}},
           // Across the wrap of a long entry, both ways.
           Case{Script({kLong, kHome, "x"}), LongWith(0, "x"), {1, 2}},
           Case{Script({kLong, kHome, kDelete}), LongWithout(0), {1, 1}},
           Case{Script({kLong, Times(21, kLeft), kDelete}), LongWithout(79), {1, 80}},
           Case{Script({kLong, Times(20, kLeft), kBackspace}), LongWithout(79), {1, 80}},
           Case{Script({kLong, Times(20, kLeft), "y"}), LongWith(80, "y"), {2, 2}},
           Case{Script({kLong, kHome, Times(80, kRight)}), kLong, {2, 1}},
           Case{Script({kLong, kHome, kEnd}), kLong, {2, 21}},
           // Back at the end of a full row the cursor waits there as typing
           // left it, and the next character starts row 2.
           Case{Script({kRow, kLeft, kRight}), kRow, {1, 80}},
           Case{Script({kRow, kLeft, kRight, "z"}), kRow + "z", {2, 2}},
       }) {
    texts.clear();
    Session session = Start(TextDialogue);
    session.Type("g");
    session.Press(c.keys);
    const std::string shown = c.text.substr(0, 80);
    // The length is tested first because substr(80) throws for a text shorter than 80 characters.
    const std::string wrapped = c.text.size() > 80 ? c.text.substr(80) : "";
    EXPECT_EQ(Trimmed(session.Row(1)), shown) << c.text;
    EXPECT_EQ(Trimmed(session.Row(2)), wrapped) << c.text;
    EXPECT_EQ(session.Cursor(), c.cursor) << c.text;
    // Enter is pressed wherever the case left the cursor, so the check of texts[0] also shows that
    // the whole line is returned and not just the part before the cursor.
    session.Type("\rend\r");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], c.text);
  }
}

TEST(LineEntry, AnInsertThatGrowsTheLineAtTheBottomScrollsThePage) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Type("g");
  // Each short line takes one row, so "r23" stands on row 23 and the next entry begins on row 24.
  for (int row = 1; row <= 23; ++row) session.Type("r" + std::to_string(row) + "\r");
  // From row 24 two full rows: the page scrolled once, the cursor waits
  // after column 80.
  const std::string kTwoRows = kLong + std::string(60, 'w');
  session.Type(kTwoRows);
  EXPECT_EQ(Trimmed(session.Row(22)), "r23");
  EXPECT_EQ(session.Cursor(), (platform::Position{24, 80}));
  session.Press({kHome});
  EXPECT_EQ(session.Cursor(), (platform::Position{23, 1}));
  // The line grows from 160 to 161 characters and needs a third row. The page scrolls once more,
  // so "r23" moves up to row 21 and the line now covers rows 22 to 24.
  session.Type("x");
  EXPECT_EQ(Trimmed(session.Row(21)), "r23");
  EXPECT_EQ(session.Row(22), "x" + kTwoRows.substr(0, 79));
  EXPECT_EQ(session.Row(23), kTwoRows.substr(79, 80));
  EXPECT_EQ(Trimmed(session.Row(24)), "w");
  EXPECT_EQ(session.Cursor(), (platform::Position{22, 2}));
  // The cursor is after the "x", so the two deletions take the first two characters of kTwoRows.
  // The remaining 159 characters fill row 22 and 79 columns of row 23. Row 24 becomes blank, but
  // the page does not scroll back.
  session.Press({kDelete, kDelete});
  EXPECT_EQ(session.Row(23), kTwoRows.substr(81, 79) + " ");
  EXPECT_EQ(Trimmed(session.Row(24)), "");
  session.Type("\rend\r");
  // The 23 short lines have the indexes 0 to 22.
  EXPECT_EQ(texts[23], "x" + kTwoRows.substr(2));
}

TEST(LineEntry, TheLongestLineRefusesInsertsToo) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Type("g" + std::string(255, '7'));
  // The line is full, so both "x" at the start and "y" at the end are refused and row 1 still
  // begins with a 7.
  session.Press(Script({kHome, "x", kEnd, "y"}));
  EXPECT_EQ(session.Row(1).substr(0, 1), "7");
  // Room made by a deletion takes one character again.
  session.Press(Script({kHome, kDelete, "x"}));
  session.Type("\rend\r");
  EXPECT_EQ(texts[0], "x" + std::string(254, '7'));
}

TEST(LineEntry, TheStayingFormEndsRightAfterAnEditedLine) {
  numbers.clear();
  Session session = Start(NumberDialogue);
  session.Type("g49\r");
  // Enter comes while the cursor is right after the 3. It has to move to the end of "312" first;
  // otherwise the bar would be printed over the 1.
  session.Press(Script({"12", kLeft, kLeft, "3", "\r"}));
  EXPECT_EQ(session.Row(2).substr(0, 7), "? 312| ");
  EXPECT_EQ(numbers, (std::vector<float>{49, 312}));
}

TEST(SoftKey, F10TypesAtTheCursor) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Keyboard().LoadSoftKey("45");
  session.Type("g19");
  // The cursor stands between 1 and 9, so the loaded "45" goes in there as typed characters would,
  // giving 1459.
  session.Press({kLeft, ExtendedKey(platform::keys::kScanF10)});
  session.Type("\rend\r");
  EXPECT_EQ(texts[0], "1459");
}

// However an entry is left, the cursor is again as it was before it.
bool cursorBefore = false;
// Written by the dialogue once the entry is left; as long as it is empty, the entry is still open.
std::optional<bool> cursorAfter;

// Sets the cursor to the wanted state, reads a number and notes the state straight after, whether
// the entry returns or throws.
void InterruptedDialogue() {
  console::ClearPage();
  console::Screen().SetCursorVisible(cursorBefore);
  try {
    platform::ReadNumber("Highest", platform::EntryForm::normal);
  } catch (...) {
    // Noted here, before code further out can change the cursor while it handles the exception.
    // The rethrow then lets the program deal with the break or the signal as it otherwise would.
    cursorAfter = console::Screen().CursorVisible();
    throw;
  }
  cursorAfter = console::Screen().CursorVisible();
  console::GetKey();
}

TEST(LineEntry, TheCursorIsAsBeforeOnEveryWayOut) {
  struct Case {
    const char* way;
    std::vector<platform::HostEvent> keys;
  };
  // Both states are tried because an entry that simply hid or showed the cursor on leaving would
  // pass with one of them.
  for (const bool before : {false, true}) {
    for (const Case& c : {
             Case{"Enter after Redo from start", Script({"x\r", "12", kLeft, "\r"})},
             Case{"a break key", {Key("1"), testing_support::BreakKey()}},
             Case{"a terminating signal", {Key("1"), testing_support::Signal(SIGTERM)}},
         }) {
      cursorBefore = before;
      // Clears the result of the case before, so that the ASSERT below proves this entry was left.
      cursorAfter.reset();
      Session session = Start(InterruptedDialogue);
      session.Type("g");
      // While the entry is open the cursor is shown, even when it was hidden before.
      EXPECT_TRUE(session.Screen().CursorVisible()) << c.way;
      session.Press(c.keys);
      ASSERT_TRUE(cursorAfter.has_value()) << c.way;
      EXPECT_EQ(*cursorAfter, before) << c.way;
      EXPECT_EQ(session.Screen().CursorVisible(), before) << c.way;
    }
  }
}

TEST(SoftKey, F10TypesItsTextInALineEntryOnly) {
  texts.clear();
  Session session = Start(TextDialogue);
  session.Keyboard().LoadSoftKey("7\r12\r33\r41\r45\r49\r\r");
  // Of the 18 characters loaded the first 15 are kept, so the text now ends with a 4 that has no
  // Enter after it.
  EXPECT_EQ(session.Keyboard().SoftKey(), "7\r12\r33\r41\r45\r4");
  // At the menu F10 is an extended key like any other, and does nothing.
  session.Press({ExtendedKey(68)});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  session.Type("g");
  session.Press({ExtendedKey(68)});
  session.Type("9\rend\r");
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "12", "33", "41", "45", "49", "end"}));
}

TEST(SoftKey, WhatF10HasLeftIsDroppedByTheNextReadOfAnotherKind) {
  Session session;
  session.Keyboard().LoadSoftKey("7\r12\r33\r");
  session.Type(testing_support::GameKeys("49", '1', "6", 'n') + "n");
  session.Press({ExtendedKey(68)});
  // "7" and Enter answered the games question; "12" is not typed into the
  // file name asked for later.
  session.Type(
      "sx"
      "s"
      "\r");
  // Had the leftover "12" and its Enter survived, they would have answered the file name. Checking
  // both names shows which answer was used.
  EXPECT_TRUE(std::filesystem::exists(session.Directory() / "TIRVO.DTA"));
  EXPECT_FALSE(std::filesystem::exists(session.Directory() / "12"));
}

}  // namespace
