// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"

namespace platform {
namespace {

// What one wget_wch() read: a key code or a wide character.
struct Read {
  // OK marks value as a character, KEY_CODE_YES as a key code. The two number ranges overlap, so
  // value means nothing without it.
  int status;
  wint_t value;
};

// Takes a char32_t so that the cases can also pass numbers that are no character, such as 0xD800
// or 0x110000, as well as characters beyond the BMP.
Read Char(char32_t character) {
  return {OK, static_cast<wint_t>(character)};
}
Read Code(int keyCode) {
  return {KEY_CODE_YES, static_cast<wint_t>(keyCode)};
}

// What the keyboard is handed, in a form a failure message can show.
struct Decoded {
  HostEvent::Kind kind;
  std::string key;
  // Compares kind and key together, so a case fails when either differs.
  bool operator==(const Decoded&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ fails, so it has to stay in
// the namespace of Decoded. Bytes are shown as numbers because keys may hold control codes:
// Key("\r") prints as "key 13".
void PrintTo(const Decoded& d, std::ostream* out) {
  switch (d.kind) {
    case HostEvent::Kind::none:
      *out << "nothing";
      return;
    default:
      *out << "key";
      // The inner cast comes first because char may be signed: byte 0x82 would otherwise be
      // widened from -126 to a huge number instead of printing as 130.
      for (char c : d.key) *out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(c));
  }
}

Decoded Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key)};
}
Decoded Scan(unsigned char scanCode) {
  return Key(keys::Extended(scanCode));
}
// The keyboard takes it as a break.
const Decoded kCtrlC = Key(std::string(1, keys::kCtrlC));
// Stands for an empty optional from DecodeKey, so that dropped input can sit in the same table as
// keys.
const Decoded kNothing{HostEvent::Kind::none, {}};

// Flattens DecodeKey's optional into a value that can be compared and printed. Of the event, kind
// and key are kept; its other fields are not checked here.
Decoded Decode(Read read) {
  std::optional<HostEvent> event = DecodeKey(read.status, read.value);
  if (!event) return kNothing;
  return {event->kind, event->key};
}

struct KeyCase {
  const char* what;
  Read read;
  Decoded expected;
};

// The expectations are non-fatal, so one failing case does not hide those after it; the trace
// names the case that failed.
void Check(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.read), c.expected);
  }
}

// Plain ASCII keeps its number, while other characters change theirs: U+00E9 becomes the single
// byte 0x82. U+0192 is 402, a number ncurses also uses for a key code, and is taken as a character
// because its status is OK.
TEST(TerminalKeys, TypedCharactersBecomeTheirCodePageCodes) {
  Check({
      {"a letter", Char(U'a'), Key("a")},
      {"a digit", Char(U'7'), Key("7")},
      {"a space", Char(U' '), Key(" ")},
      {"a tilde", Char(U'~'), Key("~")},
      {"Esc with no sequence after it", Char(27), Key("\x1b")},
      {"Tab", Char(9), Key("\t")},
      {"Ctrl+S, a key and not flow control", Char(19), Key("\x13")},
      {"e acute", Char(U'\u00E9'), Key("\x82")},
      {"A diaeresis", Char(U'\u00C4'), Key("\x8E")},
      {"pound sign", Char(U'\u00A3'), Key("\x9C")},
      {"sharp s", Char(U'\u00DF'), Key("\xE1")},
      {"light shade", Char(U'\u2591'), Key("\xB0")},
      {"f with hook, whose number is also a key code", Char(U'\u0192'), Key("\x9F")},
  });
}

// A character the console cannot hold is a key of its own, which a line
// entry refuses with a beep; what is no character at all is dropped.
TEST(TerminalKeys, CharactersTheCodePageLacksAreUnholdableAndStrayCodesAreDropped) {
  // An extended key rather than a character, so it cannot be mistaken for a typed byte of the code
  // page.
  const Decoded unholdable = Scan(keys::kScanUnholdable);
  Check({
      {"euro sign", Char(U'\u20AC'), unholdable},
      {"a CJK ideograph", Char(U'\u5B9D'), unholdable},
      {"a kana", Char(U'\u304F'), unholdable},
      {"a game die, beyond the BMP", Char(U'\U0001F3B2'), unholdable},
      {"the last character", Char(0x10FFFF), unholdable},
      // The glyphs the code page draws for control codes are no controls.
      {"a heart, drawn for code 3, is no break key", Char(U'\u2665'), unholdable},
      {"a smiling face, drawn for code 1", Char(U'\u263A'), unholdable},
      {"a house, drawn for code 127", Char(U'\u2302'), unholdable},
      {"a C1 control", Char(0x85), kNothing},
      {"a lone surrogate", Char(0xD800), kNothing},
      {"beyond Unicode", Char(0x110000), kNothing},
      {"WEOF", {OK, WEOF}, kNothing},
      {"NUL: extended keys come from key sequences only", Char(0), kNothing},
  });
}

// Several inputs fold into one key: CR and LF both give "\r", and codes 8 and 127 and
// KEY_BACKSPACE all give "\b". Ctrl+H therefore cannot be told from Backspace after decoding.
TEST(TerminalKeys, EnterBackspaceAndBreak) {
  Check({
      {"CR", Char(U'\r'), Key("\r")},
      {"LF", Char(U'\n'), Key("\r")},
      {"Ctrl+H", Char(8), Key("\b")},
      {"DEL", Char(127), Key("\b")},
      {"Backspace key code", Code(KEY_BACKSPACE), Key("\b")},
      {"Ctrl+C", Char(3), kCtrlC},
  });
}

// Where the keypad is in application mode, terminfo names some of its keys.
TEST(TerminalKeys, KeypadKeysAreTheMainKeyboardsKeys) {
  // The expected results are the digit characters, not the scan codes of Home, Page Up and the
  // like that share those keys.
  Check({
      {"keypad Enter", Code(KEY_ENTER), Key("\r")},
      {"upper left, 7", Code(KEY_A1), Key("7")},
      {"upper right, 9", Code(KEY_A3), Key("9")},
      {"centre, 5", Code(KEY_B2), Key("5")},
      {"lower left, 1", Code(KEY_C1), Key("1")},
      {"lower right, 3", Code(KEY_C3), Key("3")},
  });
}

// F1 to F10 run on from 59, so F5 is 59 + 4 = 63, but F11 and F12 do not continue at 69: they are
// 133 and 134. A single formula for all twelve would be wrong.
TEST(TerminalKeys, FunctionAndCursorKeysBecomeZeroAndScanCode) {
  Check({
      {"F1", Code(KEY_F(1)), Scan(59)},
      {"F5", Code(KEY_F(5)), Scan(63)},
      {"F10", Code(KEY_F(10)), Scan(68)},
      {"F11", Code(KEY_F(11)), Scan(133)},
      {"F12", Code(KEY_F(12)), Scan(134)},
      {"Up", Code(KEY_UP), Scan(72)},
      {"Down", Code(KEY_DOWN), Scan(80)},
      {"Left", Code(KEY_LEFT), Scan(75)},
      {"Right", Code(KEY_RIGHT), Scan(77)},
      {"Home", Code(KEY_HOME), Scan(71)},
      {"Find, the VT220 Home", Code(KEY_FIND), Scan(71)},
      {"End", Code(KEY_END), Scan(79)},
      {"Select, the VT220 End", Code(KEY_SELECT), Scan(79)},
      {"Page Up", Code(KEY_PPAGE), Scan(73)},
      {"Page Down", Code(KEY_NPAGE), Scan(81)},
      {"Insert", Code(KEY_IC), Scan(82)},
      {"Delete", Code(KEY_DC), Scan(83)},
  });
}

// F0 and F13 lie just outside the function keys in use, one at each end, and so check both bounds
// of that range.
TEST(TerminalKeys, KeyCodesWithoutAUseAreDropped) {
  Check({
      {"F13", Code(KEY_F(13)), kNothing},
      {"F0", Code(KEY_F0), kNothing},
      {"Shift+Tab", Code(KEY_BTAB), kNothing},
      {"Shift+Right", Code(KEY_SRIGHT), kNothing},
      {"a mouse event", Code(KEY_MOUSE), kNothing},
      {"a resize, which the host handles itself", Code(KEY_RESIZE), kNothing},
  });
}

TEST(TerminalKeys, TheStatusTellsAKeyCodeFromACharacterOfTheSameNumber) {
  const auto down = static_cast<char32_t>(KEY_DOWN);
  EXPECT_EQ(Decode(Code(KEY_DOWN)), Scan(80));
  // KEY_DOWN is 258 in ncurses, and as a character that is U+0102, which the code page lacks. The
  // same number thus gives scan code 80 with one status and the unholdable key with the other.
  EXPECT_EQ(Decode(Char(down)), Scan(keys::kScanUnholdable));
}

// The status matters here too: 26 is Ctrl+Z when it comes as a character, but not when it comes as
// a key code.
TEST(TerminalKeys, CtrlZSuspendsAndIsNoKey) {
  EXPECT_TRUE(IsSuspendKey(OK, 26));
  EXPECT_FALSE(IsSuspendKey(KEY_CODE_YES, 26));
  EXPECT_FALSE(IsSuspendKey(OK, U'z'));
}

// Letters count along their keyboard row, in either case: q is 16, so E, two keys on, is 18 and P
// is 25. Digits start with 1 at 120, and 0 follows 9 at 129. F1 to F10 move up by 45, from 59 to
// 104 and from 68 to 113.
TEST(TerminalKeys, AltKeysAreThePcScanCodesOfTheirRows) {
  struct AltCase {
    std::string key;
    // Empty when the key has no Alt form, which is how PairWithEscape's cases come to keep the Esc
    // as a key.
    std::optional<std::string> alt;
  };
  const AltCase cases[] = {
      {"q", keys::Extended(16)},
      {"P", keys::Extended(25)},
      {"a", keys::Extended(30)},
      {"g", keys::Extended(34)},
      {"l", keys::Extended(38)},
      {"z", keys::Extended(44)},
      {"E", keys::Extended(18)},
      {"m", keys::Extended(50)},
      {"1", keys::Extended(120)},
      {"9", keys::Extended(128)},
      {"0", keys::Extended(129)},
      {keys::Extended(59), keys::Extended(104)},
      {keys::Extended(68), keys::Extended(113)},
      {keys::Extended(133), std::nullopt},  // F11
      {keys::Extended(72), std::nullopt},   // Up
      {"!", std::nullopt},
      {" ", std::nullopt},
      {"\x82", std::nullopt},  // e acute
      {"\r", std::nullopt},
      {"\x1b", std::nullopt},
  };
  for (const AltCase& c : cases) {
    // Some keys hold a zero byte or control codes, which PrintToString escapes so that the trace
    // stays readable.
    SCOPED_TRACE(testing::PrintToString(c.key));
    EXPECT_EQ(AltKey(c.key), c.alt);
  }
}

// PairWithEscape is given only what followed the Esc; the Esc itself is implied. With an Alt form
// the two merge into one event, otherwise the Esc comes first and the other key follows unchanged.
TEST(TerminalKeys, EscPairsOnlyWithAKeyThatHasAnAltForm) {
  const HostEvent escape{HostEvent::Kind::key, "\x1b", 0, {}};
  const HostEvent bang{HostEvent::Kind::key, "!", 0, {}};
  const HostEvent ctrlC{HostEvent::Kind::key, std::string(1, keys::kCtrlC), 0, {}};
  struct PairCase {
    const char* what;
    // Empty when no key followed the Esc.
    std::optional<HostEvent> next;
    std::vector<HostEvent> events;
  };
  const PairCase cases[] = {
      {"nothing after it", std::nullopt, {escape}},
      {"a letter",
       HostEvent{HostEvent::Kind::key, "g", 0, {}},
       {{HostEvent::Kind::key, keys::Extended(34), 0, {}}}},
      {"F1",
       HostEvent{HostEvent::Kind::key, keys::Extended(59), 0, {}},
       {{HostEvent::Kind::key, keys::Extended(104), 0, {}}}},
      {"a key with no Alt form", bang, {escape, bang}},
      {"another Esc", escape, {escape, escape}},
      {"Ctrl+C, still a break", ctrlC, {escape, ctrlC}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<HostEvent> events = PairWithEscape(c.next);
    // Fatal, because the loop below indexes both vectors by the size of one and would read past
    // the end of a shorter list.
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      // Kind and key are compared one by one; the remaining fields of the events are not part of
      // this check.
      EXPECT_EQ(events[i].kind, c.events[i].kind);
      EXPECT_EQ(events[i].key, c.events[i].key);
    }
  }
}

}  // namespace
}  // namespace platform
