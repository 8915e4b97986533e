// SPDX-License-Identifier: MIT
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"

namespace testing_support {

using platform::HostEvent;

// Runs the whole program on a second thread and lets a test take turns with it: press keys, wait
// until the program asks for another or leaves, then read the screen. EventsOf turns named keys
// and texts into host events; Press queues them and settles before it returns, so the test reads
// pc_ while the program rests. PressDuringOutput only queues, and its keys are met once a later
// Press sets the program going. Converse and the Expect functions compare the resulting screen
// with what the test wrote.
HostEvent Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

// An extended key is two bytes, a zero and the scan code. The zero is built with a count because a
// string made from the literal "\0" would be empty.
HostEvent ExtendedKey(unsigned char scanCode) {
  return Key(std::string(1, '\0') + static_cast<char>(scanCode));
}

HostEvent BreakKey() {
  return {HostEvent::Kind::breakKey, {}, 0, {}};
}

HostEvent FarewellRequest() {
  return {HostEvent::Kind::farewell, {}, 0, {}};
}

HostEvent Signal(int number) {
  return {HostEvent::Kind::terminate, {}, number, {}};
}

Session::Session(SessionOptions options) : host_(directory_.Path()), pc_(host_, options.pages) {
  // The thread starts in the body, when all members it uses exist. The dialogues are copied into
  // it because `options` ends with the constructor.
  program_ = std::thread([this, dialogues = options.dialogues] {
    platform::PcInUse inUse(pc_);
    // Set before ProgramLeft, whose lock and notification release Settle, so a test that finds the
    // program gone also finds its exit.
    exit_ = dialogues ? shell::RunProgram(*dialogues) : shell::RunProgram();
    host_.ProgramLeft();
  });
  // The first key wait is reached before the constructor returns, so a test can look at the
  // opening screen at once.
  Settle();
}

Session::~Session() {
  // Has to come before the join: a program asleep in its key wait would otherwise never end, and
  // the join would not return.
  host_.Stop();
  program_.join();
}

void Session::Settle() {
  if (!host_.Settle()) {
    // A program that neither waits for a key nor leaves would hang the suite.
    ADD_FAILURE() << "the program did not come to a key wait";
    // Going on would only lead to the destructor, whose join waits for the same stuck program.
    std::abort();
  }
}

void Session::Press(const std::vector<HostEvent>& events) {
  host_.Type(events);
  Settle();
}

namespace {

HostEvent EventOf(NamedKey key) {
  namespace keys = platform::keys;
  switch (key) {
    case NamedKey::Enter:
      return Key(std::string(1, keys::kEnter));
    case NamedKey::Esc:
      return Key(std::string(1, keys::kEscape));
    case NamedKey::Backspace:
      return Key(std::string(1, keys::kBackspace));
    case NamedKey::Left:
      return ExtendedKey(keys::kScanLeft);
    case NamedKey::Right:
      return ExtendedKey(keys::kScanRight);
    case NamedKey::Home:
      return ExtendedKey(keys::kScanHome);
    case NamedKey::End:
      return ExtendedKey(keys::kScanEnd);
    case NamedKey::Delete:
      return ExtendedKey(keys::kScanDelete);
    case NamedKey::Insert:
      return ExtendedKey(keys::kScanInsert);
    case NamedKey::Up:
      return ExtendedKey(keys::kScanUp);
    case NamedKey::Down:
      return ExtendedKey(keys::kScanDown);
    case NamedKey::F1:
      return ExtendedKey(keys::kScanF1);
    case NamedKey::F10:
      return ExtendedKey(keys::kScanF10);
    case NamedKey::CtrlC:
      return Key(std::string(1, keys::kCtrlC));
    case NamedKey::Break:
      return BreakKey();
  }
  // Reached only by a value that is none of the enumerators, since each case returns.
  std::abort();
}

// Each character of a text is one key.
std::vector<HostEvent> EventsOf(const Keys& keys) {
  std::vector<HostEvent> events;
  for (const KeyPress& key : keys) {
    if (const auto* named = std::get_if<NamedKey>(&key)) {
      events.push_back(EventOf(*named));
    } else {
      for (char c : std::get<std::string>(key)) events.push_back(Key(std::string(1, c)));
    }
  }
  return events;
}

}  // namespace

void Session::Press(const Keys& keys) {
  Press(EventsOf(keys));
}

void Session::PressDuringOutput(const Keys& keys) {
  host_.PressDuringOutput(EventsOf(keys));
}

std::string Session::Row(int row) const {
  return pc_.screen.RowText(pc_.screen.ShownPage(), row);
}

std::string Session::ScreenText() const {
  std::string text;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    text += platform::cp437::ToUtf8(Row(row)) + "\n";
  }
  return text;
}

Rows Session::ScreenRows() const {
  Rows rows;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    rows.push_back(platform::cp437::ToUtf8(Row(row)));
  }
  return rows;
}

std::optional<BlockCursor> Session::ShownCursor() const {
  if (!pc_.screen.CursorVisible()) return std::nullopt;
  return BlockCursor{pc_.screen.Cursor().row, pc_.screen.Cursor().column};
}

void ExpectRows(const Session& session, int firstRow, std::string_view block, const char* file,
                int line) {
  // Without the trace a failure would name only the line of the EXPECT_TRUE below, the same for
  // every caller.
  const testing::ScopedTrace trace(file, line, "");
  EXPECT_TRUE(BlockMatches(session.ScreenRows(), session.ShownCursor(), firstRow, block));
}

void ExpectScreen(const Session& session, std::string_view block, const char* file, int line) {
  const testing::ScopedTrace trace(file, line, "");
  // BlockMatches compares just as many rows as the block has, so a block cut short could match;
  // the count is therefore expected separately.
  EXPECT_EQ(BlockRows(block).size(), static_cast<std::size_t>(platform::TextScreen::kRows))
      << "a whole screen is a block of every row";
  EXPECT_TRUE(BlockMatches(session.ScreenRows(), session.ShownCursor(), 1, block));
}

testing::AssertionResult Converse(Session& session, const Steps& steps) {
  for (const Step& step : steps) {
    // A step without keys looks at the screen as the previous step left it.
    if (!step.keys.empty()) session.Press(step.keys);
    if (!Shows(session.ScreenRows(), step)) {
      return testing::AssertionFailure() << Mismatch(session.ScreenRows(), step);
    }
  }
  return testing::AssertionSuccess();
}

std::string Trimmed(const std::string& row) {
  // For a row of blanks find_last_not_of gives npos, and adding 1 wraps to 0, so the result is
  // empty.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

Keys GameSetupKeys(const std::string& highest, char lowest, const std::string& pick, char repeats) {
  // "49", '1', "6" and 'n' give g, 49, Enter, 16, Enter, nn. The lowest number takes no Enter,
  // which is why it shares a text with the numbers per game.
  return {"g", highest, Enter, std::string(1, lowest) + pick, Enter, std::string(1, repeats) + "n"};
}

void ExpectGoldenScreen(const Session& session, const std::string& name) {
  const std::filesystem::path golden =
      std::filesystem::path(TIRVO_TEST_DATA) / "golden" / (name + ".txt");
  std::ifstream in(golden);
  std::stringstream expected;
  expected << in.rdbuf();
  const std::string actual = session.ScreenText();
  // A golden file that cannot be opened counts as a difference, so a new name fails at first and
  // leaves a candidate to start from.
  if (!in || expected.str() != actual) {
    // The suffix goes after the extension: the name "menu" gives menu.txt.actual, and the golden
    // file itself is left as it was.
    std::ofstream(golden.string() + ".actual") << actual;
    ADD_FAILURE() << "screen differs from " << golden
                  << "; the candidate is beside it as .actual:\n"
                  << actual;
  }
}

}  // namespace testing_support
