// SPDX-License-Identifier: MIT
#pragma once
// Drives the whole program the way a player does: the program runs on its
// own thread against a scripted host, and the test types keys, lets it run
// until it waits for the next key, and looks at what it did.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/pc/unwinding.h"
#include "shell/program.h"
#include "support/keys.h"
#include "support/screen_block.h"
#include "support/scripted_host.h"
#include "support/steps.h"
#include "support/temporary_directory.h"

namespace testing_support {

platform::HostEvent Key(std::string key);
platform::HostEvent ExtendedKey(unsigned char scanCode);
platform::HostEvent BreakKey();
platform::HostEvent FarewellRequest();
platform::HostEvent Signal(int number);

struct SessionOptions {
  int pages = 2;
  std::optional<shell::Dialogues> dialogues;  // the program's own when empty
};

class Session {
 public:
  explicit Session(SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The keys, or host events that are not keys (a signal, a request to
  // leave), then runs to the next wait.
  void Press(const std::vector<platform::HostEvent>& events);
  void Press(const Keys& keys);
  // A braced script of texts would also fit the events' iterator-pair
  // constructor; a list of keys is the better match.
  void Press(std::initializer_list<KeyPress> keys) { Press(Keys(keys)); }
  void PressDuringOutput(const Keys& keys);

  // The shown page, code page 437.
  std::string Row(int row) const;
  // The shown page as text with the glyphs of code page 437 in UTF-8, one
  // line per row, trailing blanks kept.
  std::string ScreenText() const;
  // The shown page's rows in UTF-8, and the cursor where it shows.
  Rows ScreenRows() const;
  std::optional<BlockCursor> ShownCursor() const;
  platform::Position Cursor() const { return pc_.screen.Cursor(); }
  const platform::TextScreen& Screen() const { return pc_.screen; }
  platform::Keyboard& Keyboard() { return pc_.keyboard; }

  bool Left() const { return exit_.has_value(); }
  const platform::ProgramExit& Exit() const { return *exit_; }
  ScriptedHost& Host() { return host_; }
  const std::filesystem::path& Directory() const { return directory_.Path(); }

 private:
  void Settle();

  TemporaryDirectory directory_;
  ScriptedHost host_;
  platform::Pc pc_;
  std::optional<platform::ProgramExit> exit_;
  std::thread program_;
};

// A row without its trailing blanks.
std::string Trimmed(const std::string& row);

// The keys of a game setup up to the wheel question: "g", the highest number,
// the lowest (one key), the numbers per game, the repeats answer and no odds.
Keys GameSetupKeys(const std::string& highest, char lowest, const std::string& pick, char repeats);

// The rows from `firstRow` on, or the whole screen, against a block such as
//   R"(
// Highest valid number in game (Enter 0 to quit)? ^                              |
// )"
// with `|` at the right edge and `^` on the cursor's cell.
// A failure names the caller's line (std::source_location is not at hand
// with every compiler the tests are built with).
void ExpectRows(const Session& session, int firstRow, std::string_view block,
                const char* file = __builtin_FILE(), int line = __builtin_LINE());
void ExpectScreen(const Session& session, std::string_view block,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Presses each step's keys and expects its rows, stopping at the first
// step that does not show them.
testing::AssertionResult Converse(Session& session, const Steps& steps);

// Compares the screen with tests/data/golden/<name>.txt; on a difference the
// candidate is written beside it as <name>.actual for review.
void ExpectGoldenScreen(const Session& session, const std::string& name);

}  // namespace testing_support
