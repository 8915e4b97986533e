#include "terminal_measures.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "pty_session.h"
#include "start_screen_text.h"
#include "support/temporary_directory.h"

namespace bench {

using testing_support::TemporaryDirectory;

namespace {

// A screen is taken as complete once nothing has arrived for this long.
constexpr milliseconds kQuiet{300};
constexpr auto kIdle = std::chrono::seconds(5);

constexpr int kBlue = 4;
constexpr int kBrightYellow = 11;
constexpr int kYellow = 3;

bool YellowOnBlue(const TerminalModel& screen) {
  for (const Cell& cell : screen.Cells()) {
    if (cell.background != kBlue) return false;
    const bool bright =
        cell.foreground == kBrightYellow || (cell.foreground == kYellow && cell.bold);
    if (cell.glyph != U' ' && !bright) return false;
  }
  return true;
}

struct Step {
  std::string waitFor;
  std::string keys;
};

enum Place : std::size_t { kMenu = 0, kLowestNumber = 2, kDevice = 8, kPause = 9, kLast = 13 };

std::vector<Step> TypicalSteps(int games) {
  return {
      {"<E>xit to DOS", "g"},
      {"Highest valid number in game", "49\r"},
      {"Lowest valid number [0/1]?", "1"},
      {"Pick how many out of", "6\r"},
      {"more than once per game [Y/N]?", "n"},
      {"Do you want odds [Y/N]?", "n"},
      {"Wheel some numbers [Y/N]?", "n"},
      {"How many games shall we play", std::to_string(games) + "\r"},
      {"Output to <S>creen or <P>rinter?", "s"},
      {"Done. Press any key to continue.", " "},
      {"<M>ore games", "s"},
      {"Filename (Default TIRVO.DTA):", "\r"},
      {"Save completed.", "q"},
      {"<E>xit to DOS", "e"},
  };
}

// Types each step's keys once its text stands on the screen; `before` runs
// just before the keys of each step.
void RunSteps(PtySession& session, const std::vector<Step>& steps,
              const std::function<void(std::size_t)>& before) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    session.WaitForText(steps[i].waitFor);
    before(i);
    session.Type(steps[i].keys);
  }
  session.WaitForExit();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

double IdleMillisecondsPerSecond(PtySession& session) {
  session.WaitForQuiet(kQuiet);
  const std::chrono::nanoseconds before = session.ProcessorTime();
  session.ReadFor(kIdle);
  const std::chrono::nanoseconds used = session.ProcessorTime() - before;
  return std::chrono::duration<double, std::milli>(used).count() /
         std::chrono::duration<double>(kIdle).count();
}

}  // namespace

bool IsTheStartScreen(const std::string& text) {
  return text == kStartScreenText;
}

StartScreen MeasureStartScreen(const std::string& program, const std::string& leaveKeys) {
  TemporaryDirectory directory;
  PtySession session(program, directory.Path().string());
  session.ReadUntil([&] { return session.BytesRead() > 0; }, "the first bytes");
  session.WaitForQuiet(kQuiet);
  StartScreen result{session.LastScreenChange() - session.Started(), session.BytesRead(),
                     session.Screen().ScreenText(), YellowOnBlue(session.Screen()),
                     session.PeakResidentKib()};
  session.Type(leaveKeys);
  session.WaitForExit();
  return result;
}

TypicalRun RunTypicalRun(const std::string& tirvo, int games) {
  TemporaryDirectory directory;
  PtySession session(tirvo, directory.Path().string());
  TypicalRun result{};
  std::size_t atDevice = 0;
  RunSteps(session, TypicalSteps(games), [&](std::size_t step) {
    if (step == kDevice) {
      session.WaitForQuiet(kQuiet);
      atDevice = session.BytesRead();
    } else if (step == kPause) {
      session.WaitForQuiet(kQuiet);
      result.listingBytes = session.BytesRead() - atDevice;
    } else if (step == kLast) {
      result.peakKib = session.PeakResidentKib();
    }
  });
  result.bytes = session.BytesRead();
  result.savedFile = ReadFile(directory.Path() / "TIRVO.DTA");
  return result;
}

Idle MeasureIdle(const std::string& tirvo) {
  TemporaryDirectory directory;
  PtySession session(tirvo, directory.Path().string());
  Idle idle{};
  RunSteps(session, TypicalSteps(10), [&](std::size_t step) {
    if (step == kMenu) idle.menu = IdleMillisecondsPerSecond(session);
    if (step == kLowestNumber) idle.lowestNumber = IdleMillisecondsPerSecond(session);
    if (step == kDevice) idle.device = IdleMillisecondsPerSecond(session);
    if (step == kPause) idle.pause = IdleMillisecondsPerSecond(session);
  });
  return idle;
}

}  // namespace bench
