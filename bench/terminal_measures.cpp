// SPDX-License-Identifier: MIT
#include "terminal_measures.h"
#include "support/file_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "median.h"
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

// Blank cells are judged by background alone, as a space shows no foreground. Yellow with bold
// passes too, since programs limited to eight colours get bright yellow that way.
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

// Indexes into the list from TypicalSteps; adding or removing a step there shifts the ones after
// it, and these must follow.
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
    // At this point the question is on the screen and its answer not yet sent, so the program is
    // waiting while `before` measures. Output may still be arriving, so callbacks that count bytes
    // wait for quiet themselves.
    before(i);
    session.Type(steps[i].keys);
  }
  // This also drains the output, so BytesRead covers the whole run once RunSteps returns.
  session.WaitForExit();
}

// Waiting for quiet first keeps the drawing of the screen out of the figure. 10 ms used over the 5
// s give 2 ms per second.
double IdleMillisecondsPerSecond(PtySession& session) {
  session.WaitForQuiet(kQuiet);
  const std::chrono::nanoseconds before = session.ProcessorTime();
  session.ReadFor(kIdle);
  const std::chrono::nanoseconds used = session.ProcessorTime() - before;
  return std::chrono::duration<double, std::milli>(used).count() /
         std::chrono::duration<double>(kIdle).count();
}

int CountOf(const TerminalModel& screen, char32_t glyph) {
  const std::vector<Cell>& cells = screen.Cells();
  return static_cast<int>(std::count_if(cells.begin(), cells.end(),
                                        [glyph](const Cell& c) { return c.glyph == glyph; }));
}

// Lets the bytes that follow an echo (cursor moves) arrive before the next key.
constexpr milliseconds kSettle{5};

// An echo is recognised by the count of its digit on the whole screen, because prompts may contain
// digits too. If two 1s already stand there, typing "1" waits for a third, and the backspace waits
// until there are two again.
KeyEcho EchoDigits(PtySession& session, int digits) {
  session.WaitForQuiet(kQuiet);
  std::vector<double> latencies;
  const std::chrono::nanoseconds before = session.ProcessorTime();
  for (int i = 0; i < digits; ++i) {
    const char digit = static_cast<char>('1' + i % 9);
    const int shown = CountOf(session.Screen(), static_cast<char32_t>(digit));
    const Clock::time_point typed = Clock::now();
    session.Type(std::string(1, digit));
    session.ReadUntil(
        [&] { return CountOf(session.Screen(), static_cast<char32_t>(digit)) > shown; },
        "the echo of a digit");
    // Uses the time the echo's bytes arrived, not the time the condition was found true, so the
    // model's work is left out.
    latencies.push_back(
        std::chrono::duration<double, std::milli>(session.LastScreenChange() - typed).count());
    session.WaitForQuiet(kSettle);
    // 0x7f is what an xterm-like terminal sends for the backspace key.
    session.Type("\x7f");
    session.ReadUntil(
        [&] { return CountOf(session.Screen(), static_cast<char32_t>(digit)) == shown; },
        "a digit taken back");
    session.WaitForQuiet(kSettle);
  }
  const std::chrono::nanoseconds used = session.ProcessorTime() - before;
  // Each round types two keys, the digit and the backspace: 50 digits share the processor time
  // among 100 keys.
  return {Median(latencies),
          std::chrono::duration<double, std::micro>(used).count() / (2.0 * digits)};
}

std::string MappingGroup(const std::string& name, const std::string& binary) {
  // Tested first, so a binary whose own path contains a library's name is not counted as that
  // library.
  if (name == binary) return "the binary";
  if (name.empty()) return "anonymous";
  if (name == "[heap]") return "heap";
  if (name == "[stack]") return "stack";
  for (const char* library :
       {"libstdc++", "libncursesw", "libtinfo", "libc.so", "libm.so", "libgcc_s", "ld-linux"}) {
    if (name.find(library) != std::string::npos) return library;
  }
  return "other";
}

}  // namespace

KeyEcho MeasureKeyEcho(const std::string& tirvo, int digits) {
  // Declared before the session and so destroyed after it: the program is gone before its working
  // directory is removed. The other measures keep the same order.
  TemporaryDirectory directory;
  PtySession session(tirvo, directory.Path().string());
  session.WaitForText("<E>xit to DOS");
  session.Type("g");
  session.WaitForText("Highest valid number in game");
  return EchoDigits(session, digits);
}

KeyEcho MeasureReferenceKeyEcho(const std::string& reference, int digits) {
  TemporaryDirectory directory;
  PtySession session(reference, directory.Path().string());
  // There is no prompt to wait for here; the first bytes show that the program is up, and
  // EchoDigits then waits for the rest to settle.
  session.ReadUntil([&] { return session.BytesRead() > 0; }, "the first bytes");
  return EchoDigits(session, digits);
}

MemoryBreakdown MeasureMenuMemory(const std::string& tirvo) {
  TemporaryDirectory directory;
  PtySession session(tirvo, directory.Path().string());
  session.WaitForText("<E>xit to DOS");
  session.WaitForQuiet(kQuiet);
  const std::string proc = "/proc/" + std::to_string(session.Pid());
  MemoryBreakdown result;
  // The resolved path is the form smaps uses for the mapping's name, so MappingGroup can compare
  // the two even when `tirvo` is relative or a symbolic link.
  result.binary = std::filesystem::read_symlink(proc + "/exe").string();
  std::map<std::string, long> groups;
  std::ifstream smaps(proc + "/smaps");
  std::string group;
  // In smaps a header line opens each mapping and its attributes follow, so `group` carries the
  // latest header's group to the "Rss:" line below it. Attribute names end in a colon, which tells
  // them from an address range.
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      long kib = 0;
      fields >> kib;
      groups[group] += kib;
      result.totalKib += kib;
    } else if (first.find('-') != std::string::npos && first.back() != ':') {
      // A mapping's header: range, permissions, offset, device, inode, name.
      std::string permissions, offset, device, inode, name;
      fields >> permissions >> offset >> device >> inode;
      // Takes the rest of the line, so a path with spaces stays whole. An anonymous mapping has
      // nothing here and leaves the name empty.
      std::getline(fields >> std::ws, name);
      group = MappingGroup(name, result.binary);
      if (name.find("libstdc++.so") != std::string::npos) result.cxxRuntimeShared = true;
    }
  }
  // Fixes the order of the report and skips groups that did not occur. A new group name in
  // MappingGroup must be added here too, or its memory counts in the total without being listed.
  for (const char* name : {"the binary", "heap", "libstdc++", "libncursesw", "libtinfo", "libc.so",
                           "libm.so", "libgcc_s", "ld-linux", "stack", "anonymous", "other"}) {
    auto found = groups.find(name);
    if (found != groups.end()) result.kibByMapping.emplace_back(name, found->second);
  }
  return result;
}

bool IsTheStartScreen(const std::string& text) {
  return text == kStartScreenText;
}

StartScreen MeasureStartScreen(const std::string& program, const std::string& leaveKeys) {
  TemporaryDirectory directory;
  PtySession session(program, directory.Path().string());
  session.ReadUntil([&] { return session.BytesRead() > 0; }, "the first bytes");
  session.WaitForQuiet(kQuiet);
  // Gathered before the leaving keys are typed: those may add bytes and change the screen, and the
  // peak can be read only while the program lives.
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
  // The listing's size is the difference of two byte counts, each taken after a quiet wait: the
  // first includes the whole device question, the second the whole listing.
  RunSteps(session, TypicalSteps(games), [&](std::size_t step) {
    if (step == kDevice) {
      session.WaitForQuiet(kQuiet);
      atDevice = session.BytesRead();
    } else if (step == kPause) {
      session.WaitForQuiet(kQuiet);
      result.listingBytes = session.BytesRead() - atDevice;
    } else if (step == kLast) {
      // Read before the last key, because the figure is gone from /proc once the program has
      // ended.
      result.peakKib = session.PeakResidentKib();
    }
  });
  result.bytes = session.BytesRead();
  result.savedFile = testing_support::ReadFileBytes(directory.Path() / "TIRVO.DTA");
  return result;
}

double MeasureIdleWhileLpWorks(const std::string& tirvo) {
  TemporaryDirectory directory;
  const std::filesystem::path bin = directory.Path() / "bin";
  std::filesystem::create_directory(bin);
  // Takes the whole job, then keeps the program waiting for longer than the
  // measure lasts, but less than the program's patience with a spooler.
  std::ofstream(bin / "lp") << "#!/bin/sh\ncat > /dev/null\nexec sleep 8\n";
  std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
  // The setting replaces PATH as a whole, so the caller's directories are appended: the script's
  // `cat` and `sleep` are still found, while its `lp` comes first.
  const char* path = std::getenv("PATH");
  PtySession session(tirvo, directory.Path().string(),
                     {"PATH=" + bin.string() + ":" + (path != nullptr ? path : "")});
  const std::vector<Step> steps = TypicalSteps(10);
  // Plays the steps before the device question by hand, since RunSteps would end by waiting for
  // the program's exit. The device step is then answered with "p" in place of its "s".
  for (std::size_t i = 0; i < kDevice; ++i) {
    session.WaitForText(steps[i].waitFor);
    session.Type(steps[i].keys);
  }
  session.WaitForText(steps[kDevice].waitFor);
  session.Type("p");
  const double idle = IdleMillisecondsPerSecond(session);
  // Resumes at the pause; the rest of the script's sleep has to fit into WaitForText's patience of
  // 10 s.
  RunSteps(session, {steps.begin() + kPause, steps.end()}, [](std::size_t) {});
  return idle;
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
