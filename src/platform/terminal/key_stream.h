// SPDX-License-Identifier: MIT
#pragma once
// What the terminal sends, read by read as wget_wch() gives it, made into the
// program's keys: ncurses' key codes and characters, the control sequences it
// leaves undecoded, and bracketed pastes. No terminal needed: the time is the
// caller's.

#include <curses.h>

#include <deque>
#include <optional>
#include <string>

#include "platform/pc/host.h"
#include "platform/terminal/key_sequence.h"

namespace platform {

class KeyStream {
 public:
  // A paste whose end does not come within this long of its last byte is
  // over: a terminal that lost the end would otherwise take every key as
  // pasted, Ctrl+C included.
  static constexpr long long kPasteGap = 1000;

  // `mouseKey`: the string of ncurses' mouse key (kmous), with which ncurses
  // begins a report it leaves to be read. `c1Controls`: the terminal speaks
  // UTF-8, so that a C1 control begins the sequence of its 7-bit form.
  KeyStream(std::string mouseKey, bool c1Controls);

  // One read at `now` (milliseconds on a steady clock); never KEY_RESIZE,
  // which is the host's.
  void Take(int status, wint_t key, long long now);
  // No read is pending at `now`; for a sequence begun, none came within the
  // escape delay, and it ends here.
  void Quiet(long long now);
  // A sequence is begun: only a read that follows within the escape delay
  // belongs to it.
  bool InSequence() const { return sequence_.has_value(); }

  // True once for every Ctrl+Z typed; one in a paste is dropped.
  bool TakeSuspension();
  // The next key made, if any. Pasted text comes as characters marked
  // pasted: blanks for its line ends and tabs, no other control code.
  std::optional<HostEvent> Next();

 private:
  void Begin(KeySequence sequence);
  void EndSequence();
  void Deliver(const std::optional<HostEvent>& event);

  std::string mouseKey_;
  bool c1Controls_;
  std::optional<KeySequence> sequence_;
  bool inPaste_ = false;
  std::optional<long long> quietSince_;
  bool suspension_ = false;
  std::deque<HostEvent> events_;
};

}  // namespace platform
