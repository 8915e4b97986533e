#pragma once
// A control sequence that ncurses leaves undecoded, read whole by its grammar:
// CSI (Esc [, parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final
// byte 0x40-0x7E) and SS3 (Esc O and one byte). Real terminals send more than
// their terminfo entries hold; read byte by byte, such a sequence would be Esc
// and typed junk. The forms that xterm, VT220, the Linux console, rxvt and
// screen or tmux send for the keys the program uses are those keys; any other
// sequence, a mouse report among them, is dropped whole.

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
  // The most bytes a sequence is read to; one that goes on is dropped there.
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

  // Takes what wget_wch() read next when it belongs to the sequence; false
  // when it does not: the sequence has ended before it, and the read counts
  // on its own. After a lone Esc any key but Esc, `[` and `O` belongs to it,
  // as the key typed with Alt.
  bool Take(int status, wint_t key);
  // Nothing more can belong to it.
  bool Whole() const;
  // What the sequence is: once whole, or once no more of it came in time.
  // A lone Esc is Esc; Esc and one key is that key's Alt key, or Esc and the
  // key where it has none (Esc then `[` as well); anything else cut short is
  // dropped.
  Meaning Means() const;
  // The key that followed a lone Esc, as typed without it; none for any other
  // sequence.
  std::optional<HostEvent> KeyAfterEscape() const;

 private:
  enum class Stage { escape, csi, linuxFunctionKey, ss3, mouseReport, whole };

  void Add(wint_t byte);

  Stage stage_ = Stage::escape;
  std::string text_;        // the bytes after the Esc
  std::size_t length_ = 1;  // the bytes taken, the Esc included
  int reportLeft_ = 0;      // bytes of an X10 mouse report still to come
  bool paired_ = false;     // a key other than `[` and `O` followed the Esc
  std::optional<HostEvent> pairedKey_;
};

// Where ncurses reads a form of the table as another key (or as a key code the
// program drops: xterm's keypad "+" under xterm-256color), its definition is
// removed, so that the form reaches the sequence reader and means what the
// table says whatever TERM says. Needs curses started.
void LeaveTheTableFormsToTheReader();

}  // namespace platform
