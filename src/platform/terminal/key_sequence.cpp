// SPDX-License-Identifier: MIT
#include "platform/terminal/key_sequence.h"

#include <array>

#include "platform/pc/keyboard.h"
#include "platform/terminal/terminal_keys.h"

namespace platform {

namespace {

constexpr wint_t kEscapeCharacter = 0x1B;
constexpr wint_t kBell = 0x07;
constexpr wint_t kStringTerminator = 0x9C;
// What follows the Esc of OSC, DCS, SOS, PM and APC.
constexpr std::string_view kStringIntroducers = "]PX^_";
constexpr wint_t kOperatingSystemCommand = ']';

// A form after its Esc, and its key: a character, or else an extended key.
struct Form {
  std::string_view afterEscape;
  char character;
  unsigned char scanCode;
};

// clang-format off
constexpr std::array kForms{
    // Cursor keys: CSI in normal cursor mode, SS3 in application mode.
    Form{"[A", 0, keys::kScanUp}, Form{"OA", 0, keys::kScanUp},
    Form{"[B", 0, keys::kScanDown}, Form{"OB", 0, keys::kScanDown},
    Form{"[C", 0, keys::kScanRight}, Form{"OC", 0, keys::kScanRight},
    Form{"[D", 0, keys::kScanLeft}, Form{"OD", 0, keys::kScanLeft},
    // Home and End: xterm's two forms, VT220 and the Linux console (1, 4),
    // rxvt (7, 8).
    Form{"[H", 0, keys::kScanHome}, Form{"OH", 0, keys::kScanHome},
    Form{"[1~", 0, keys::kScanHome}, Form{"[7~", 0, keys::kScanHome},
    Form{"[F", 0, keys::kScanEnd}, Form{"OF", 0, keys::kScanEnd},
    Form{"[4~", 0, keys::kScanEnd}, Form{"[8~", 0, keys::kScanEnd},
    // Insert, Delete, Page Up, Page Down.
    Form{"[2~", 0, keys::kScanInsert}, Form{"[3~", 0, keys::kScanDelete},
    Form{"[5~", 0, keys::kScanPageUp}, Form{"[6~", 0, keys::kScanPageDown},
    // F1 to F4: xterm and screen (SS3), rxvt and VT220 emulations (11-14), the
    // Linux console (F5 too).
    Form{"OP", 0, 59}, Form{"OQ", 0, 60}, Form{"OR", 0, 61}, Form{"OS", 0, 62},
    Form{"[11~", 0, 59}, Form{"[12~", 0, 60}, Form{"[13~", 0, 61}, Form{"[14~", 0, 62},
    Form{"[[A", 0, 59}, Form{"[[B", 0, 60}, Form{"[[C", 0, 61}, Form{"[[D", 0, 62},
    Form{"[[E", 0, 63},
    // F5 to F12, alike everywhere.
    Form{"[15~", 0, 63}, Form{"[17~", 0, 64}, Form{"[18~", 0, 65}, Form{"[19~", 0, 66},
    Form{"[20~", 0, 67}, Form{"[21~", 0, 68},
    Form{"[23~", 0, keys::kScanF11}, Form{"[24~", 0, keys::kScanF12},
    // The numeric keypad in application mode: the main keyboard's keys.
    Form{"OM", '\r', 0},
    Form{"Op", '0', 0}, Form{"Oq", '1', 0}, Form{"Or", '2', 0}, Form{"Os", '3', 0},
    Form{"Ot", '4', 0}, Form{"Ou", '5', 0}, Form{"Ov", '6', 0}, Form{"Ow", '7', 0},
    Form{"Ox", '8', 0}, Form{"Oy", '9', 0},
    Form{"On", '.', 0}, Form{"Ok", '+', 0}, Form{"Om", '-', 0}, Form{"Oj", '*', 0},
    Form{"Oo", '/', 0}, Form{"OX", '=', 0},
};
// clang-format on

// Bracketed paste: what comes between these two was pasted, not typed.
constexpr std::string_view kPasteStart = "[200~";
constexpr std::string_view kPasteEnd = "[201~";

bool IsCharacter(int status) {
  return status != KEY_CODE_YES;
}

bool IsStringIntroducer(int status, wint_t key) {
  return IsCharacter(status) && key > 0 && key < 0x80 &&
         kStringIntroducers.find(static_cast<char>(key)) != std::string_view::npos;
}

// What a control string holds: printable ASCII, and beyond it the characters
// of a title or a file name in the terminal's answer.
bool IsStringCharacter(wint_t key) {
  return (key >= 0x20 && key <= 0x7E) || key >= 0xA0;
}

HostEvent Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

// The key the table gives a sequence, written as its bytes after the Esc; none
// for a form it lacks. The program's keys as DecodeKey gives them.
std::optional<std::string> KeyOfSequence(std::string_view afterEscape) {
  for (const Form& form : kForms) {
    if (form.afterEscape != afterEscape) continue;
    if (form.character != 0) return std::string(1, form.character);
    return keys::Extended(form.scanCode);
  }
  return std::nullopt;
}

}  // namespace

void LeaveTheTableFormsToTheReader() {
  auto leave = [](std::string_view afterEscape, const std::optional<std::string>& meant) {
    // Appended piece by piece: g++ at -O3 misreads "text" + string as overlapping.
    std::string sequence(1, '\x1b');
    sequence.append(afterEscape);
    const int code = key_defined(sequence.c_str());
    if (code <= 0) return;
    const std::optional<HostEvent> read = DecodeKey(KEY_CODE_YES, static_cast<wint_t>(code));
    if (!meant || !read || read->key != *meant) define_key(sequence.c_str(), 0);
  };
  for (const Form& form : kForms) leave(form.afterEscape, KeyOfSequence(form.afterEscape));
  leave(kPasteStart, std::nullopt);
  leave(kPasteEnd, std::nullopt);
}

bool IsC1Control(int status, wint_t key) {
  return IsCharacter(status) && key >= 0x80 && key <= 0x9F;
}

KeySequence::KeySequence(std::string_view begun) {
  if (begun.empty() || begun[0] != '\x1b') begun = "\x1b[M";
  for (char byte : begun.substr(1)) Take(OK, static_cast<unsigned char>(byte));
}

KeySequence KeySequence::OfC1Control(wint_t control) {
  std::string begun(1, '\x1b');
  begun += static_cast<char>(control - 0x40);
  KeySequence sequence(begun);
  sequence.fromC1_ = true;
  return sequence;
}

void KeySequence::Add(wint_t byte) {
  ++length_;
  if (length_ <= kLongest) text_ += static_cast<char>(byte);
}

bool KeySequence::Take(int status, wint_t key) {
  const bool printable = IsCharacter(status) && key >= 0x20 && key <= 0x7E;
  switch (stage_) {
    case Stage::escape:
      if (IsCharacter(status) && key == kEscapeCharacter) return false;
      if (IsC1Control(status, key)) return false;
      if (IsCharacter(status) && (key == '[' || key == 'O')) {
        stage_ = key == '[' ? Stage::csi : Stage::ss3;
        Add(key);
        return true;
      }
      paired_ = true;
      pairedKey_ = DecodeKey(status, key);
      // Alone, Esc P and the like are keys; what follows them in time is a
      // string.
      if (IsStringIntroducer(status, key)) {
        stage_ = Stage::controlString;
        introducer_ = key;
      } else {
        stage_ = Stage::whole;
      }
      return true;
    case Stage::csi:
      if (!printable) return false;
      if (key >= 0x40) {
        // Esc [ [ and a letter: the Linux console's F1 to F5. Esc [ M and
        // three bytes: an X10 mouse report.
        if (text_ == "[" && key == '[') {
          stage_ = Stage::linuxFunctionKey;
        } else if (text_ == "[" && key == 'M') {
          stage_ = Stage::mouseReport;
          reportLeft_ = 3;
        } else {
          stage_ = Stage::whole;
        }
      }
      Add(key);
      return true;
    case Stage::linuxFunctionKey:
    case Stage::ss3:
      if (!printable) return false;
      stage_ = Stage::whole;
      Add(key);
      return true;
    case Stage::mouseReport:
      // The report's button and position, each offset by 32: never a control
      // code, so a report cut short cannot swallow an Esc or a Ctrl+C.
      if (!IsCharacter(status) || key < 0x20) return false;
      if (--reportLeft_ == 0) stage_ = Stage::whole;
      Add(key);
      return true;
    case Stage::controlString:
    case Stage::stringEscape:
      return TakeIntoString(status, key);
    case Stage::whole:
      return false;
  }
  return false;
}

// Nothing of a string is kept: however long, it is dropped. A control code
// or a key code cannot belong to it and ends it unread, so that a Ctrl+C
// after an answer cut short is not lost.
bool KeySequence::TakeIntoString(int status, wint_t key) {
  if (!IsCharacter(status)) return false;
  if (stage_ == Stage::stringEscape) {
    if (key == '\\') {
      stage_ = Stage::whole;
      return true;
    }
    if (key == kEscapeCharacter || IsC1Control(status, key)) return false;
    // The string ends unfinished at an Esc that begins another sequence.
    *this = KeySequence();
    return Take(status, key);
  }
  const bool terminator =
      key == kStringTerminator || (key == kBell && introducer_ == kOperatingSystemCommand);
  if (!terminator && key != kEscapeCharacter && !IsStringCharacter(key)) return false;
  paired_ = false;
  if (terminator) {
    stage_ = Stage::whole;
  } else if (key == kEscapeCharacter) {
    stage_ = Stage::stringEscape;
  }
  return true;
}

bool KeySequence::Whole() const {
  return stage_ == Stage::whole;
}

std::optional<HostEvent> KeySequence::KeyAfterEscape() const {
  return paired_ && !fromC1_ ? pairedKey_ : std::nullopt;
}

KeySequence::Meaning KeySequence::Means() const {
  using Kind = Meaning::Kind;
  // Esc and `[` or `O` with nothing after it in time: typed, not sent.
  const bool loneIntroducer = (stage_ == Stage::csi || stage_ == Stage::ss3) && text_.size() == 1;
  if ((paired_ || loneIntroducer) && fromC1_) return {};
  if (paired_) return {Kind::keys, PairWithEscape(pairedKey_)};
  if (stage_ == Stage::escape) return {Kind::keys, PairWithEscape(std::nullopt)};
  if (loneIntroducer) return {Kind::keys, PairWithEscape(Key(text_))};
  // A string keeps no text, and what an over-long CSI keeps is no form.
  if (stage_ != Stage::whole) return {};
  if (text_ == kPasteStart) return {Kind::pasteStart, {}};
  if (text_ == kPasteEnd) return {Kind::pasteEnd, {}};
  if (std::optional<std::string> key = KeyOfSequence(text_)) return {Kind::keys, {Key(*key)}};
  return {};
}

}  // namespace platform
