// SPDX-License-Identifier: MIT
// Faults from outside the program: signals at every kind of moment, resizes
// while it waits, and its terminal closed under it. Whatever happens, the
// terminal is given back, a saved file is never half written and nothing of
// an unfinished save is left behind.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/signal_name.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

// Drawing games waits on the clock; a loaded machine may take a while.
constexpr std::chrono::milliseconds kListingPatience{20000};

const std::string kMainMenu = "<E>xit to DOS";
const std::string kHighestQuestion = "Highest valid number in game (Enter 0 to quit)?";
const std::string kLowestQuestion = "Lowest valid number [0/1]?";
const std::string kDeviceQuestion = "Output to <S>creen or <P>rinter?";
const std::string kPaused = "PAUSE ACTIVE";
const std::string kDone = "Done. Press any key to continue.";
const std::string kFileNamePrompt = "Filename (Default TIRVO.DTA):";
const std::string kSaveCompleted = "Save completed.";
const std::string kSmallWindowNotice = "Please make the window larger";

const std::string kSavedFile = "TIRVO.DTA";
const std::string kTemporaryPrefix = ".tirvo-save-";
constexpr int kGames = 100;
// What an earlier save of one game left; no save of this run can write it.
const std::string kEarlierSave = " 49            6 \r\n\"   1   2   3   4   5   6\"\r\n";

// Keys and the text they must bring somewhere on the screen.
struct Step {
  std::vector<std::string> keys;
  std::string text;
  std::chrono::milliseconds patience = TmuxSession::kPatience;
};
using Steps = std::vector<Step>;

Steps operator+(Steps first, const Steps& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const Steps kAtTheMenu{};
const Steps kAtTheHighestQuestion{{{"g"}, kHighestQuestion}};

// 6 of 49 without repeats, odds or wheel, 100 games: up to the device question.
const Steps kAtTheDeviceQuestion =
    kAtTheHighestQuestion + Steps{
                                {{"4", "9", "Enter"}, kLowestQuestion},
                                {{"1"}, "Pick how many out of 49 [1-10]?"},
                                {{"6", "Enter"}, "Can the same number appear more than once"},
                                {{"n"}, "Do you want odds [Y/N]?"},
                                {{"n"}, "Do you want to Wheel some numbers [Y/N]?"},
                                {{"n"}, "How many games shall we play?"},
                                {{"1", "0", "0", "Enter"}, kDeviceQuestion},
                            };
// The key after "s" is pressed during the output: the listing pauses at the
// first game line that looks for a key.
const Steps kInAPausedListing =
    kAtTheDeviceQuestion + Steps{{{"s", "x"}, kPaused, kListingPatience}};
const Steps kAtTheFileNamePrompt = kAtTheDeviceQuestion + Steps{
                                                              {{"s"}, kDone, kListingPatience},
                                                              {{"x"}, "<S>ave to disk"},
                                                              {{"s"}, kFileNamePrompt},
                                                          };
const Steps kJustAfterTheSave = kAtTheFileNamePrompt + Steps{{{"Enter"}, kSaveCompleted}};
const Steps kInALineEntry = kAtTheHighestQuestion + Steps{{{"4"}, kHighestQuestion + " 4"}};

template <class Param>
std::string NameOf(const testing::TestParamInfo<Param>& info) {
  return info.param.name;
}

bool Shows(TmuxSession& session, const std::string& text) {
  for (const std::string& row : session.Screen()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

testing::AssertionResult Converse(TmuxSession& session, const Steps& steps) {
  for (const Step& step : steps) {
    session.SendKeys(step.keys);
    if (!session.WaitUntil([&] { return Shows(session, step.text); }, step.patience)) {
      testing::AssertionResult failure = testing::AssertionFailure();
      failure << "after keys";
      for (const std::string& key : step.keys) failure << " " << key;
      return failure << ", expected \"" << step.text << "\" on the screen:\n"
                     << Dump(session.Screen());
    }
  }
  return testing::AssertionSuccess();
}

std::vector<std::string> TemporaryFiles(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kTemporaryPrefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// Gone from the process table, or dead and waiting only to be reaped.
bool Ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  return !(stat >> number >> name >> state) || state == "Z";
}

// The heading and every game of the 100, each line ended by CR LF.
void ExpectACompleteSaveOf100Games(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t at; (at = bytes.find("\r\n", begin)) != std::string::npos; begin = at + 2)
    lines.push_back(bytes.substr(begin, at - begin));
  EXPECT_EQ(begin, bytes.size()) << "bytes after the last line end:\n" << bytes.substr(begin);
  ASSERT_EQ(lines.size(), 1u + kGames) << bytes;
  EXPECT_EQ(lines[0], " 49" + std::string(12, ' ') + "6 ");
  for (std::size_t game = 1; game < lines.size(); ++game) {
    const std::string& line = lines[game];
    EXPECT_TRUE(line.size() == 26u && line.front() == '"' && line.back() == '"')
        << "game " << game << ": " << line;
  }
}

// What the saved file must be after the program has been ended.
enum class SavedFile { earlier, new100Games };

class Fault : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    std::ofstream(session.Directory() + "/" + kSavedFile, std::ios::binary) << kEarlierSave;
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
    startScreen = session.StyledScreen();
  }

  // Nothing of an unfinished save is left, and the saved file is whole.
  void ExpectTheDirectoryClean(SavedFile file) {
    EXPECT_EQ(TemporaryFiles(session.Directory()), std::vector<std::string>{})
        << "an unfinished save was left behind";
    const std::string saved = session.ReadFile(kSavedFile);
    if (file == SavedFile::earlier) {
      EXPECT_EQ(saved, kEarlierSave);
    } else {
      ExpectACompleteSaveOf100Games(saved);
    }
  }

  TmuxSession session;
  Rows startScreen;
};

struct Moment {
  const char* name;
  const Steps* steps;
  SavedFile file;
};

void PrintTo(const Moment& moment, std::ostream* out) {
  *out << moment.name;
}

const Moment kMoments[] = {
    {"AtTheMenu", &kAtTheMenu, SavedFile::earlier},
    {"InAPausedListing", &kInAPausedListing, SavedFile::earlier},
    {"AtTheDeviceQuestion", &kAtTheDeviceQuestion, SavedFile::earlier},
    {"AtTheFileNamePrompt", &kAtTheFileNamePrompt, SavedFile::earlier},
    {"JustAfterTheSave", &kJustAfterTheSave, SavedFile::new100Games},
};

class EndedBySignal : public Fault, public testing::WithParamInterface<std::tuple<Moment, int>> {};

TEST_P(EndedBySignal, GivesTheTerminalBackKeepsTheSavedFileWholeAndDiesOfTheSignal) {
  const auto& [moment, signal] = GetParam();
  ASSERT_TRUE(Converse(session, *moment.steps));
  ASSERT_TRUE(session.WaitUntilIdle());

  ASSERT_EQ(kill(session.TirvoPid(), signal), 0) << std::strerror(errno);
  EXPECT_EQ(session.WaitForExitStatus(), 128 + signal) << Dump(session.Screen());
  ExpectTerminalRestored(session);
  ExpectTheDirectoryClean(moment.file);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Combine(testing::ValuesIn(kMoments),
                                          testing::Values(SIGTERM, SIGHUP, SIGQUIT)),
                         [](const testing::TestParamInfo<std::tuple<Moment, int>>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  SignalName(std::get<1>(param.param));
                         });

// SIGINT from outside is the break key: the dialogue is abandoned for the
// start screen, and the program goes on.
TEST_F(Fault, SigintInADialogueBringsTheStartScreenBack) {
  ASSERT_TRUE(Converse(session, kAtTheHighestQuestion));
  ASSERT_EQ(kill(session.TirvoPid(), SIGINT), 0) << std::strerror(errno);
  EXPECT_TRUE(session.WaitUntil([&] { return session.StyledScreen() == startScreen; }))
      << Dump(session.StyledScreen());
  ASSERT_TRUE(Converse(session, kAtTheHighestQuestion));
}

// The listing's hint waits half a second: a break typed with the choice of
// the screen is taken then, before any game is listed, while any other key
// (as in the paused listing above) pauses it after its first game.
TEST_F(Fault, ABreakDuringTheListingsHintIsTakenBeforeTheListing) {
  ASSERT_TRUE(Converse(session, kAtTheDeviceQuestion));
  session.SendKeys({"s", "C-c"});
  bool listed = false;
  EXPECT_TRUE(session.WaitUntil([&] {
    listed = listed || Shows(session, kDone) || Shows(session, kPaused);
    return session.StyledScreen() == startScreen;
  })) << Dump(session.Screen());
  EXPECT_FALSE(listed);
  ASSERT_TRUE(Converse(session, kAtTheHighestQuestion));
}

struct Waiting {
  const char* name;
  const Steps* steps;
  // What goes on afterwards, as if nothing had happened.
  Steps then;
};

void PrintTo(const Waiting& waiting, std::ostream* out) {
  *out << waiting.name;
}

const Waiting kWaits[] = {
    {"InAPausedListing", &kInAPausedListing, {{{"x"}, kDone, kListingPatience}}},
    {"InALineEntry",
     &kInALineEntry,
     {{{"9", "Enter"}, kHighestQuestion + " 49"},
      {{}, kLowestQuestion},
      // The game is of 49 numbers: the whole "49" was taken.
      {{"1"}, "Pick how many out of 49 [1-10]?"}}},
};

class Resized : public Fault, public testing::WithParamInterface<Waiting> {};

TEST_P(Resized, ManyTimesBelow80By25AndBackLosesNothing) {
  constexpr int kAlternations = 20;
  ASSERT_TRUE(Converse(session, *GetParam().steps));
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows before = session.StyledScreen();
  const std::string kCursor = "#{cursor_x},#{cursor_y},#{cursor_flag}";
  const std::string cursor = session.PaneFormat(kCursor);

  for (int i = 0; i < kAlternations; ++i) {
    session.Resize(60, 20);
    session.Resize(80, 25);
  }
  // The last small window is shown as such before the screen comes back.
  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText(kSmallWindowNotice)) << Dump(session.Screen());
  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return session.StyledScreen() == before; }))
      << "before:\n"
      << Dump(before) << "after:\n"
      << Dump(session.StyledScreen());
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.StyledScreen(), before) << Dump(session.StyledScreen());
  EXPECT_EQ(session.PaneFormat(kCursor), cursor);

  EXPECT_TRUE(Converse(session, GetParam().then));
}

INSTANTIATE_TEST_SUITE_P(Terminal, Resized, testing::ValuesIn(kWaits), NameOf<Waiting>);

class TerminalClosed : public Fault, public testing::WithParamInterface<Moment> {};

TEST_P(TerminalClosed, EndsTheProgramOfTheHangUp) {
  ASSERT_TRUE(Converse(session, *GetParam().steps));
  ASSERT_TRUE(session.WaitUntilIdle());
  const int pid = session.TirvoPid();

  session.CloseTerminal();
  EXPECT_TRUE(session.WaitUntil([&] { return Ended(pid); })) << "Tirvo still runs";
  EXPECT_EQ(session.WaitForRecordedExitStatus(), 128 + SIGHUP);
  ExpectTheDirectoryClean(GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalClosed,
                         testing::Values(Moment{"AtTheMenu", &kAtTheMenu, SavedFile::earlier},
                                         Moment{"InALineEntry", &kInALineEntry,
                                                SavedFile::earlier}),
                         NameOf<Moment>);

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class SignalOfAnyClass : public Fault, public testing::WithParamInterface<SignalCase> {};

// Those that unwind and those that take the crash path end alike from
// outside: the terminal back and the signal's own status.
TEST_P(SignalOfAnyClass, GivesTheTerminalBackAndEndsWithItsStatus) {
  ASSERT_TRUE(Converse(session, kInALineEntry));
  ASSERT_TRUE(session.WaitUntilIdle());
  ASSERT_EQ(kill(session.TirvoPid(), GetParam().signal), 0) << std::strerror(errno);
  EXPECT_EQ(session.WaitForExitStatus(), 128 + GetParam().signal) << Dump(session.Screen());
  ExpectTerminalRestored(session);
  ExpectTheDirectoryClean(SavedFile::earlier);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalOfAnyClass,
    testing::Values(SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGALRM", SIGALRM},
                    SignalCase{"SIGVTALRM", SIGVTALRM}, SignalCase{"SIGIO", SIGIO},
                    SignalCase{"RealTime", SIGRTMIN + 3}, SignalCase{"SIGXCPU_Crash", SIGXCPU}),
    NameOf<SignalCase>);

// A file of `games` games, too long to list before a test is over.
void WriteLongSavedFile(const std::string& path, int games) {
  std::ofstream file(path, std::ios::binary);
  file << " 49            6 \r\n";
  for (int game = 0; game < games; ++game) file << "\"   1   2   3   4   5   6\"\r\n";
}

// Started outside the fixture, under limits or in a session of its own.
class Limited : public testing::Test {
 protected:
  void SetUp() override { TIRVO_SKIP_WITHOUT_TMUX(); }

  TmuxSession session;
};

TEST_F(Limited, AFileSizeLimitIsAFailedSaveWithNothingLeftBehind) {
  std::ofstream(session.Directory() + "/" + kSavedFile, std::ios::binary) << kEarlierSave;
  session.StartTirvoWith("ulimit -f 2");
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(Converse(session, kAtTheFileNamePrompt));
  // The save is refused as a full disk and the name asked again; the games
  // are still there, and nothing of the failed save is.
  session.SendKeys({"Enter"});
  ASSERT_TRUE(
      session.WaitForText("Cannot save to TIRVO.DTA: there is no room left for it. "
                          "Select again."))
      << Dump(session.Screen());
  EXPECT_EQ(TemporaryFiles(session.Directory()), std::vector<std::string>{});
  EXPECT_EQ(session.ReadFile(kSavedFile), kEarlierSave);
  session.SendKeys({"C-c"});
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0) << Dump(session.Screen());
  ExpectTerminalRestored(session);
}

TEST_F(Limited, TooFewDescriptorsForTheWakePipeRefuseToStart) {
  // Standard input, output and error, and one for the loader: no pipe.
  session.StartTirvoWith("ulimit -n 4");
  EXPECT_EQ(session.WaitForExitStatus(), 1) << Dump(session.Screen());
  EXPECT_TRUE(session.WaitForText("tirvo: cannot make a pipe to watch signals"))
      << Dump(session.Screen());
  ExpectTerminalRestored(session);
}

TEST_F(Limited, ATerminalClosedUnderAProgramOfAnotherSessionEndsItDuringAListing) {
  WriteLongSavedFile(session.Directory() + "/long.dta", 500'000);
  session.StartTirvoWith("", true);
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(Converse(session, {{{"v"}, "(Press RETURN to quit)"},
                                 {{"long.dta", "Enter"}, kDeviceQuestion},
                                 {{"s"}, "1   2   3   4   5   6"}}));
  const int pid = session.TirvoPid();
  session.CloseTerminal();
  EXPECT_TRUE(session.WaitUntil([&] { return Ended(pid); })) << "Tirvo still runs";
  EXPECT_EQ(session.WaitForRecordedExitStatus(), 128 + SIGHUP);
}

TEST_F(Limited, AltKeysDoNothingAtTheMenuNorInALineEntry) {
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows menu = session.StyledScreen();
  session.SendKeys({"M-g", "M-e", "M-F1", "M-5"});
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.StyledScreen(), menu) << Dump(session.Screen());
  // Esc then a quick digit is Alt and the digit: the line stays as it was.
  ASSERT_TRUE(Converse(session, kInALineEntry + Steps{{{"2", "3"}, kHighestQuestion + " 423"}}));
  session.SendKeys({"M-5", "M-g"});
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_TRUE(Shows(session, kHighestQuestion + " 423 ")) << Dump(session.Screen());
  EXPECT_TRUE(Converse(session, {{{"BSpace", "BSpace", "9", "Enter"}, kLowestQuestion},
                                 {{"1"}, "Pick how many out of 49 [1-10]?"}}));
}

TEST_F(Limited, CtrlZSuspendsAndFgBringsBackTheScreenAndTheHalfTypedLine) {
  session.StartTirvoUnderAnInteractiveShell();
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(Converse(session, kInALineEntry));
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows entry = session.StyledScreen();

  session.SendKeys({"C-z"});
  EXPECT_TRUE(session.WaitForText("Stopped")) << Dump(session.Screen());
  EXPECT_EQ(session.PaneFormat("#{alternate_on}"), "0");
  EXPECT_EQ(session.PaneFormat("#{cursor_flag}"), "1");
  session.SendKeys({"fg", "Enter"});
  EXPECT_TRUE(session.WaitUntil([&] { return session.StyledScreen() == entry; }))
      << Dump(session.Screen());
  // The line goes on from where it stood, and Ctrl+Z from outside too.
  ASSERT_TRUE(Converse(session, {{{"9"}, kHighestQuestion + " 49"}}));
  ASSERT_EQ(kill(session.TirvoPid(), SIGTSTP), 0) << std::strerror(errno);
  EXPECT_TRUE(session.WaitUntil([&] { return session.PaneFormat("#{alternate_on}") == "0"; }));
  session.SendKeys({"fg", "Enter"});
  EXPECT_TRUE(Converse(session, {{{"Enter"}, kLowestQuestion}}));
}

// SIGSTOP cannot be caught: the shell takes the terminal and its own modes
// while Tirvo stands still, and fg gives it back in them.
TEST_F(Limited, AStopFromOutsideAndFgTakeTheTerminalBackAndRepaint) {
  session.StartTirvoUnderAnInteractiveShell();
  ASSERT_TRUE(session.WaitForText(kMainMenu)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows menu = session.StyledScreen();

  ASSERT_EQ(kill(session.TirvoPid(), SIGSTOP), 0) << std::strerror(errno);
  ASSERT_TRUE(session.WaitForText("Stopped")) << Dump(session.Screen());
  session.SendKeys({"fg", "Enter"});
  EXPECT_TRUE(session.WaitUntil([&] { return session.StyledScreen() == menu; }))
      << Dump(session.Screen());
  EXPECT_EQ(session.PaneFormat("#{keypad_flag}"), "0");
  // A single key acts at once: no Enter after it, no echo.
  EXPECT_TRUE(Converse(session, {{{"g"}, kHighestQuestion}}));
}

}  // namespace
}  // namespace e2e
