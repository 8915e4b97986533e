// SPDX-License-Identifier: MIT
#pragma once
// The key queue: polls and waits, extended keys, the break keys and the F10
// soft key.

#include <deque>
#include <string>

#include "platform/pc/host.h"
#include "platform/pc/text_screen.h"

namespace platform {

namespace keys {
inline constexpr char kEnter = '\r';
inline constexpr char kEscape = '\x1b';
inline constexpr char kBackspace = '\b';
inline constexpr char kCtrlC = '\x03';
inline constexpr unsigned char kScanF1 = 59;
inline constexpr unsigned char kScanF10 = 68;
inline constexpr unsigned char kScanHome = 71;
inline constexpr unsigned char kScanUp = 72;
inline constexpr unsigned char kScanPageUp = 73;
inline constexpr unsigned char kScanLeft = 75;
inline constexpr unsigned char kScanRight = 77;
inline constexpr unsigned char kScanEnd = 79;
inline constexpr unsigned char kScanDown = 80;
inline constexpr unsigned char kScanPageDown = 81;
inline constexpr unsigned char kScanInsert = 82;
inline constexpr unsigned char kScanDelete = 83;
inline constexpr unsigned char kScanF11 = 133;
inline constexpr unsigned char kScanF12 = 134;
// No key of the PC's: a character typed that code page 437 cannot hold, which
// a line entry refuses with a beep.
inline constexpr unsigned char kScanUnholdable = 255;
// A key is one character, or a zero and a scan code.
std::string Extended(unsigned char scanCode);
bool IsExtended(const std::string& key);
}  // namespace keys

// What a break is, decided here alone. Ctrl+C comes as a key where the
// terminal is raw (the terminal host hands on the byte it read, a scripted
// host types it); SIGINT comes as the host's break event (the terminal's
// own Ctrl+C where it is not raw, or `kill -INT` from outside).
bool IsBreak(const HostEvent& event);

// How a timed wait ended.
enum class WaitEnd { deadline, ready };

class Keyboard {
 public:
  static constexpr std::size_t kSoftKeyLength = 15;
  static constexpr std::size_t kKeptKeys = 15;

  Keyboard(Host& host, TextScreen& screen) : host_(host), screen_(screen) {}

  // Never waits: the empty text when no key is pending. A poll asks the host
  // only when the host has a look due (Host::LookDue). Every poll and wait
  // that asks the host is a step boundary: a break key unwinds with
  // BreakSignal, a request to leave with FarewellRequest, a terminating
  // signal with ProgramExit; a key kept at an earlier step boundary is
  // handed out first, without asking. A read that is not a line entry's
  // drops what F10 had left to type, and every pasted character.
  const std::string& Poll();
  std::string Wait();
  // A wait for a line entry: F10 types its loaded text, one key at a time;
  // pasted characters are typed too.
  std::string WaitForEntry();

  // A step boundary inside a long computation: a break key or a signal
  // unwinds, the screen is presented now and then, and ordinary keys are
  // kept for the next polls and waits (as many as the PC's key buffer held).
  // The host is asked when it has a look due, as by a poll.
  void CheckForBreak();

  // The one wait for time and devices: until the host's steady clock reaches
  // `deadline` or `watched` is ready. A step boundary all along: a break key
  // or a signal unwinds at once, and any other key is kept for the next poll
  // or wait. The screen is presented first.
  WaitEnd WaitUntil(Deadline deadline, Watched watched = {});

  // Loads F10 with the first 15 characters of `text`.
  void LoadSoftKey(const std::string& text);
  const std::string& SoftKey() const { return softKey_; }

 private:
  HostEvent Take(Deadline deadline);
  HostEvent TakeTyped(Deadline deadline);
  void Keep(HostEvent event);
  // A key, a ready descriptor or the deadline from the host; unwinds for a
  // break key, a signal and the terminal's hang-up.
  HostEvent FromHost(Deadline deadline, Watched watched = {});

  Host& host_;
  TextScreen& screen_;
  std::string softKey_;
  std::string typing_;          // what is left of an F10 expansion
  std::deque<HostEvent> kept_;  // keys that arrived at step boundaries
  std::string polled_;          // the last poll's key
};

}  // namespace platform
