// SPDX-License-Identifier: MIT
#pragma once
// A control sequence that ncurses leaves undecoded, read whole by its grammar:
// CSI (Esc [, parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final
// byte 0x40-0x7E), SS3 (Esc O and one byte), and the control strings a
// terminal answers with: OSC (Esc ]), DCS (Esc P), SOS (Esc X), PM (Esc ^) and
// APC (Esc _), each up to its string terminator (Esc \ or U+009C; BEL too for
// OSC). Real terminals send more than their terminfo entries hold; read byte
// by byte, such a sequence would be Esc and typed junk. The forms that xterm,
// VT220, the Linux console, rxvt and screen or tmux send for the keys the
// program uses are those keys; any other sequence, a mouse report or a
// terminal's answer among them, is dropped whole.

#include <curses.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/host.h"

namespace platform {

class KeySequence {
 public:
  // The most bytes of a sequence that are kept; one that goes on is no key
  // of the table and is read to its end and dropped.
  static constexpr std::size_t kLongest = 256;

  struct Meaning {
    enum class Kind { keys, pasteStart, pasteEnd };
    Kind kind = Kind::keys;
    std::vector<HostEvent> keys;  // none: the sequence is dropped
  };

  // A sequence begun with `begun`: the Esc that began no key ncurses knows, or
  // the string of ncurses' mouse key, which it returns for the start of a
  // report and leaves the rest of the report to be read.
  explicit KeySequence(std::string_view begun = "\x1b");
  // A sequence begun with a C1 control (U+0080-U+009F, see IsC1Control): its
  // 7-bit form, Esc and the control less 0x40. No key is typed as a control,
  // so where that form would be Esc and one key it is dropped.
  static KeySequence OfC1Control(wint_t control);

  // Takes what wget_wch() read next when it belongs to the sequence; false
  // when it does not: the sequence has ended before it, and the read counts
  // on its own. After a lone Esc any key but Esc, a C1 control, `[` and `O`
  // belongs to it, as the key typed with Alt; so do `P`, `]`, `X`, `^` and
  // `_`, which stay that key unless a string follows them in time.
  bool Take(int status, wint_t key);
  // Nothing more can belong to it.
  bool Whole() const;
  // What the sequence is: once whole, or once no more of it came in time.
  // A lone Esc is Esc; Esc and one key is that key's Alt key, or Esc and the
  // key where it has none (Esc then `[` as well); anything else cut short is
  // dropped, and so is every control string.
  Meaning Means() const;
  // The key that followed a lone Esc, as typed without it; none for any other
  // sequence.
  std::optional<HostEvent> KeyAfterEscape() const;

 private:
  enum class Stage {
    escape,
    csi,
    linuxFunctionKey,
    ss3,
    mouseReport,
    controlString,
    stringEscape,
    whole
  };

  void Add(wint_t byte);
  bool TakeIntoString(int status, wint_t key);

  Stage stage_ = Stage::escape;
  std::string text_;        // the bytes after the Esc, as many as are kept
  std::size_t length_ = 1;  // the bytes Add took, the Esc included
  int reportLeft_ = 0;      // bytes of an X10 mouse report still to come
  bool paired_ = false;     // one key followed the Esc, and nothing after it
  bool fromC1_ = false;     // begun with a C1 control, not an Esc
  wint_t introducer_ = 0;   // the byte after the Esc that began a string
  std::optional<HostEvent> pairedKey_;
};

// A C1 control as ncurses decodes it: U+0080-U+009F. Only a UTF-8 terminal
// sends one as a character of its own; in a single-byte locale those bytes are
// the locale's letters, so whether a control begins a sequence is the
// caller's to say.
bool IsC1Control(int status, wint_t key);

// Where ncurses reads a form of the table as another key (or as a key code the
// program drops: xterm's keypad "+" under xterm-256color), its definition is
// removed, so that the form reaches the sequence reader and means what the
// table says whatever TERM says. Needs curses started.
void LeaveTheTableFormsToTheReader();

}  // namespace platform
