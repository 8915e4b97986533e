// SPDX-License-Identifier: MIT
#pragma once
// The real program in a real terminal: a tmux server of its own, with one
// 80 x 25 window in which a wrapper shell starts Tirvo and records how it left.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/keys.h"
#include "support/screen_block.h"
#include "support/temporary_directory.h"

namespace e2e {

using testing_support::Rows;

// Whether tmux is on PATH: without it, every test of the real program in a
// terminal is skipped, saying so.
bool TmuxIsInstalled();

#define TIRVO_SKIP_WITHOUT_TMUX() \
  if (!e2e::TmuxIsInstalled()) GTEST_SKIP() << "tmux is not installed (Debian package tmux)"

class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kPatience{5000};

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // `environment` ("NAME=value") is for Tirvo alone, not for the shell
  // around it; so are its `arguments`.
  void StartTirvo(const std::vector<std::string>& environment = {},
                  const std::vector<std::string>& arguments = {});
  // The same with a shell command run in Tirvo's own process just before it
  // starts (`ulimit -f 2`), and in a session of its own where asked, so that
  // the window is not its controlling terminal.
  void StartTirvoWith(const std::string& limit, bool ownSession = false);
  // The same through a program that then runs Tirvo, such as
  // "setpriv --reuid=65534 --regid=65534 --clear-groups".
  void StartTirvoThrough(const std::string& launcher);
  // An interactive bash with job control in the window, in which Tirvo is
  // started as a job of its own.
  void StartTirvoUnderAnInteractiveShell();
  // A window option of tmux's, for the window Tirvo starts in next.
  void SetOption(const std::string& option, const std::string& value);
  // Keys by tmux's names: "e", "C-c", "Enter".
  void SendKeys(const std::vector<std::string>& keys);
  // A key script, its text sent literally.
  void Press(const testing_support::Keys& keys);
  // Pastes `text` as tmux pastes a buffer: in the brackets of bracketed
  // paste where the program has asked for them.
  void Paste(const std::string& text);
  void Resize(int columns, int rows);
  // Kills the window's only pane, as closing a terminal does: Tirvo's
  // terminal hangs up and the tmux server ends, so nothing that asks tmux
  // works afterwards.
  void CloseTerminal();

  // The window's rows as UTF-8, trailing blanks kept.
  Rows Screen();
  // The rows with their colours, as StyledRows gives them: screens that
  // look the same are equal.
  Rows StyledScreen();
  // The rows with the cells of the terminal's line-drawing set as the lines
  // they draw, as LineDrawnRows gives them.
  Rows LineDrawnScreen();
  // A tmux format about the pane, such as "#{alternate_on}".
  std::string PaneFormat(const std::string& format);

  // Polls until `condition` holds, at most for `patience`.
  bool WaitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds patience = kPatience);
  bool WaitForText(const std::string& text);
  // Until Tirvo has read every key sent, waits in the kernel and the screen
  // stays the same.
  bool WaitUntilIdle();
  // Tirvo has read every key sent, and then waits in the kernel: for a key,
  // or in a write that the terminal does not take.
  bool TirvoSleepsWithNoInputPending();
  // The bytes typed into the window that Tirvo has not read yet; -1 when the
  // window's terminal cannot be asked.
  int InputPending();
  // Stops the window's terminal from taking Tirvo's output, as a terminal
  // too slow to draw does (Tirvo's writes then wait), or lets it take it
  // again. Keys still reach Tirvo meanwhile.
  void HoldOutput(bool held);

  int TirvoPid();
  // The shell's $? for Tirvo once it has left and the report of it is shown.
  std::optional<int> WaitForExitStatus();
  // The same from the wrapper's file alone, for when there is no terminal
  // left to show the report.
  std::optional<int> WaitForRecordedExitStatus();
  // The line Tirvo printed last, above the wrapper's report of its exit.
  std::string LastLineLeftInTheShell();
  // `stty -a` in the window after Tirvo has left.
  std::string TerminalModesAfterExit();

  // Tirvo's working directory, a temporary one of this session's own.
  const std::string& Directory() const { return directory_; }
  // Whether the terminal's bell has rung since the session began, waiting
  // for it at most for `patience`.
  bool BellRang(std::chrono::milliseconds patience = kPatience);
  // The bytes of a file in that directory; empty if there is none.
  std::string ReadFile(const std::string& name) const;

 private:
  std::string BellFile() const;
  std::string Tmux(std::vector<std::string> arguments);

  testing_support::TemporaryDirectory temporary_;
  std::string directory_;
  std::string socket_;
};

// Columns `first` to `first + count - 1` (from 1) of a row, as UTF-8.
std::string Columns(const std::string& row, int first, int count);
std::string Repeat(const std::string& text, int times);
std::string Trimmed(const std::string& text);

}  // namespace e2e
