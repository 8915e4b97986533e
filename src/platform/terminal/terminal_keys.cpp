// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_keys.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"

namespace platform {

namespace {

HostEvent Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

std::optional<HostEvent> EventForFunctionKey(wint_t key) {
  if (key == KEY_ENTER) return Key(std::string(1, keys::kEnter));
  if (key == KEY_BACKSPACE) return Key(std::string(1, keys::kBackspace));
  // The keypad's corners and centre, as terminfo names them where the keypad
  // is in application mode: the digits they carry.
  struct KeypadKey {
    int key;
    char digit;
  };
  static constexpr std::array<KeypadKey, 5> kKeypad{
      {{KEY_A1, '7'}, {KEY_A3, '9'}, {KEY_B2, '5'}, {KEY_C1, '1'}, {KEY_C3, '3'}}};
  for (const KeypadKey& entry : kKeypad) {
    if (key == static_cast<wint_t>(entry.key)) return Key(std::string(1, entry.digit));
  }
  if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10))) {
    return Key(keys::Extended(static_cast<unsigned char>(keys::kScanF1 + (key - KEY_F(1)))));
  }
  struct ScanCode {
    int key;
    unsigned char scanCode;
  };
  // Home and End arrive as Find and Select where the terminal sends the
  // sequences of a VT220 keypad.
  static constexpr std::array<ScanCode, 14> kScanCodes{{
      {KEY_F(11), keys::kScanF11},
      {KEY_F(12), keys::kScanF12},
      {KEY_UP, keys::kScanUp},
      {KEY_DOWN, keys::kScanDown},
      {KEY_LEFT, keys::kScanLeft},
      {KEY_RIGHT, keys::kScanRight},
      {KEY_HOME, keys::kScanHome},
      {KEY_FIND, keys::kScanHome},
      {KEY_END, keys::kScanEnd},
      {KEY_SELECT, keys::kScanEnd},
      {KEY_PPAGE, keys::kScanPageUp},
      {KEY_NPAGE, keys::kScanPageDown},
      {KEY_IC, keys::kScanInsert},
      {KEY_DC, keys::kScanDelete},
  }};
  for (const ScanCode& entry : kScanCodes) {
    if (key == static_cast<wint_t>(entry.key)) return Key(keys::Extended(entry.scanCode));
  }
  return std::nullopt;
}

// A character of Unicode beyond the control codes (a lone surrogate, a
// value past the last character and WEOF are none).
bool IsPrintable(wint_t character) {
  return character >= 0xA0 && character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

std::optional<HostEvent> EventForCharacter(wint_t character) {
  switch (character) {
    case L'\r':
    case L'\n':
      return Key(std::string(1, keys::kEnter));
    case 8:
    case 127:
      return Key(std::string(1, keys::kBackspace));
    case 0:
      // Not the start of an extended key: those come from the terminal's
      // key sequences, decoded by ncurses.
      return std::nullopt;
  }
  // A control code goes on as its byte: Ctrl+C among them, which the
  // keyboard takes as a break.
  std::optional<std::uint8_t> code = cp437::FromUnicode(static_cast<char32_t>(character));
  // The code page draws the control codes as glyphs (a heart for 3): typed,
  // such a glyph is a character, never the control it stands for, and no
  // line can hold it either.
  const bool glyphOfControl = code && character >= 0x80 && (*code < ' ' || *code == 127);
  if (code && !glyphOfControl) return Key(std::string(1, static_cast<char>(*code)));
  if (IsPrintable(character)) return Key(keys::Extended(keys::kScanUnholdable));
  return std::nullopt;
}

}  // namespace

std::optional<HostEvent> DecodeKey(int status, wint_t key) {
  return status == KEY_CODE_YES ? EventForFunctionKey(key) : EventForCharacter(key);
}

bool IsSuspendKey(int status, wint_t key) {
  constexpr wint_t kCtrlZ = 26;
  return status != KEY_CODE_YES && key == kCtrlZ;
}

std::optional<std::string> AltKey(const std::string& key) {
  // The PC keyboard's scan codes follow its rows of letters.
  struct Row {
    std::string_view letters;
    unsigned char firstScanCode;
  };
  static constexpr std::array<Row, 3> kRows{
      {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}}};
  constexpr unsigned char kAltDigitOne = 120;
  constexpr unsigned char kAltF1 = 104;

  if (keys::IsExtended(key)) {
    const auto scanCode = static_cast<unsigned char>(key[1]);
    if (scanCode < keys::kScanF1 || scanCode > keys::kScanF10) return std::nullopt;
    return keys::Extended(static_cast<unsigned char>(kAltF1 + (scanCode - keys::kScanF1)));
  }
  if (key.size() != 1) return std::nullopt;
  const char typed = key[0];
  if (typed >= '1' && typed <= '9') {
    return keys::Extended(static_cast<unsigned char>(kAltDigitOne + (typed - '1')));
  }
  if (typed == '0') return keys::Extended(kAltDigitOne + 9);
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
  for (const Row& row : kRows) {
    const std::size_t at = row.letters.find(letter);
    if (at != std::string_view::npos) {
      return keys::Extended(static_cast<unsigned char>(row.firstScanCode + at));
    }
  }
  return std::nullopt;
}

std::vector<HostEvent> PairWithEscape(const std::optional<HostEvent>& next) {
  HostEvent escape = Key(std::string(1, keys::kEscape));
  if (!next) return {escape};
  if (next->kind == HostEvent::Kind::key) {
    if (std::optional<std::string> alt = AltKey(next->key)) {
      return {Key(std::move(*alt))};
    }
  }
  return {escape, *next};
}

}  // namespace platform
