#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"

namespace testing_support {

using platform::HostEvent;

HostEvent Key(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

HostEvent ExtendedKey(unsigned char scanCode) {
  return Key(std::string(1, '\0') + static_cast<char>(scanCode));
}

HostEvent BreakKey() {
  return {HostEvent::Kind::breakKey, {}, 0, {}};
}

HostEvent Signal(int number) {
  return {HostEvent::Kind::terminate, {}, number, {}};
}

namespace {
std::filesystem::path MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tirvo-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}
}  // namespace

Session::Session(SessionOptions options)
    : directory_(MakeDirectory()), host_(directory_), pc_(host_, options.pages) {
  program_ = std::thread([this, dialogues = options.dialogues] {
    platform::PcInUse inUse(pc_);
    exit_ = dialogues ? shell::RunProgram(*dialogues) : shell::RunProgram();
    host_.ProgramLeft();
  });
  Settle();
}

Session::~Session() {
  host_.Stop();
  program_.join();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void Session::Settle() {
  if (!host_.Settle()) {
    // A program that neither waits for a key nor leaves would hang the suite.
    ADD_FAILURE() << "the program did not come to a key wait";
    std::abort();
  }
}

void Session::Type(std::string_view keys) {
  std::vector<HostEvent> events;
  for (char c : keys) events.push_back(Key(std::string(1, c)));
  Press(events);
}

void Session::Press(const std::vector<HostEvent>& events) {
  host_.Type(events);
  Settle();
}

void Session::PressDuringOutput(const std::vector<HostEvent>& events) {
  host_.PressDuringOutput(events);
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

std::string Trimmed(const std::string& row) {
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string GameKeys(const std::string& highest, char lowest, const std::string& pick,
                     char repeats) {
  return "g" + highest + "\r" + lowest + pick + "\r" + repeats + "n";
}

void ExpectGoldenScreen(const Session& session, const std::string& name) {
  const std::filesystem::path golden =
      std::filesystem::path(TIRVO_TEST_DATA) / "golden" / (name + ".txt");
  std::ifstream in(golden);
  std::stringstream expected;
  expected << in.rdbuf();
  const std::string actual = session.ScreenText();
  if (!in || expected.str() != actual) {
    std::ofstream(golden.string() + ".actual") << actual;
    ADD_FAILURE() << "screen differs from " << golden
                  << "; the candidate is beside it as .actual:\n"
                  << actual;
  }
}

}  // namespace testing_support
