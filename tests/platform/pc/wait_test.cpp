// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pc/pc.h"
#include "platform/pc/unwinding.h"
#include "support/scripted_host.h"

namespace platform {
namespace {

using testing_support::ScriptedHost;

// How a wait came back: its end, a break, or the program's exit and signal.
struct Outcome {
  // Empty when the wait left by an exception.
  std::optional<WaitEnd> end;
  bool broke = false;
  int exitSignal = 0;
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by its name and argument type, and prints a failed comparison in words
// instead of raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  if (outcome.end) *out << (*outcome.end == WaitEnd::ready ? "ready" : "deadline");
  if (outcome.broke) *out << "break";
  if (outcome.exitSignal != 0) *out << "exit on signal " << outcome.exitSignal;
}

// Sets just one of the three parts of the outcome. Any other exception passes through to the test.
Outcome OutcomeOf(const std::function<WaitEnd()>& wait) {
  try {
    return {wait()};
  } catch (const BreakSignal&) {
    return {std::nullopt, true};
  } catch (const ProgramExit& exit) {
    return {std::nullopt, false, exit.signal};
  }
}

// The final empty braces mean false: the key was typed, not pasted.
HostEvent KeyEvent(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

class OneWait : public testing::Test {
 protected:
  // A constructor cannot use ASSERT_EQ, which returns from its function, so a failed pipe2 is only
  // reported here.
  OneWait() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~OneWait() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  Watched ReadEnd() const { return {ends_[0], POLLIN}; }
  // One byte in the pipe is enough for POLLIN to hold at the read end.
  void MakeReadable() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }

  // The order of these members matters: the Pc is built on the host and the PcInUse on the Pc, and
  // they are destroyed in reverse.
  ScriptedHost host_{std::filesystem::temp_directory_path()};
  Pc pc_{host_};
  PcInUse inUse_{pc_};
  int ends_[2] = {-1, -1};
};

struct WaitCase {
  const char* name;
  std::vector<HostEvent> meanwhile;  // events that arrive during the wait
  bool readable;                     // the watched descriptor is ready
  Outcome outcome;
  std::string keptKey;  // what the next poll sees
};

class OneWaitCases : public OneWait, public testing::WithParamInterface<WaitCase> {};

TEST_P(OneWaitCases, EndsAsTheEventsSay) {
  const WaitCase& c = GetParam();
  if (c.readable) MakeReadable();
  host_.PressDuringOutput(c.meanwhile);
  const long long before = host_.SteadyMilliseconds();
  const Outcome outcome = OutcomeOf([&] { return WaitUntil(DeadlineIn(15'000), ReadEnd()); });
  EXPECT_EQ(outcome, c.outcome);
  if (outcome.end == WaitEnd::deadline) {
    EXPECT_GE(host_.SteadyMilliseconds() - before, 15'000);
  }
  // After a break or an exit the keyboard is not examined, so keptKey has no effect in those rows.
  if (outcome.end) {
    EXPECT_EQ(pc_.keyboard.Poll(), c.keptKey);
  }
}

// A ready descriptor ends the wait without losing a key that came with it. A break or a signal
// wins over a ready descriptor, and Ctrl+C arriving as the key "\x03" counts as a break even
// behind another key. A hang-up event carries signal 0 but ends the program with SIGHUP.
const WaitCase kWaitCases[] = {
    {"TheDeadlinePasses", {}, false, {WaitEnd::deadline}, ""},
    {"TheDescriptorIsReady", {}, true, {WaitEnd::ready}, ""},
    {"AnOrdinaryKeyIsKept", {KeyEvent("a")}, false, {WaitEnd::deadline}, "a"},
    {"AKeyAndTheDescriptor", {KeyEvent("a")}, true, {WaitEnd::ready}, "a"},
    {"ABreakKey", {{HostEvent::Kind::breakKey, {}, 0, {}}}, false, {std::nullopt, true}, ""},
    {"CtrlCAfterAKey", {KeyEvent("a"), KeyEvent("\x03")}, true, {std::nullopt, true}, ""},
    {"ASignal", {{HostEvent::Kind::terminate, {}, SIGTERM, {}}}, true, {{}, false, SIGTERM}, ""},
    {"AHangUp", {{HostEvent::Kind::hangUp, {}, 0, {}}}, false, {{}, false, SIGHUP}, ""},
};

INSTANTIATE_TEST_SUITE_P(Wait, OneWaitCases, testing::ValuesIn(kWaitCases),
                         [](const testing::TestParamInfo<WaitCase>& c) {
                           // These names become part of the test names, so they must be unique and
                           // free of spaces.
                           return std::string(c.param.name);
                         });

TEST_F(OneWait, AWaitWithoutDeadlineEndsWhenTheDescriptorIsReady) {
  // With no deadline and no events queued, the wait needs the descriptor to end it, so the byte is
  // written first.
  MakeReadable();
  EXPECT_EQ(WaitUntil(kNoDeadline, ReadEnd()), WaitEnd::ready);
}

TEST_F(OneWait, ABreakKeyEndsADelayOrAToneAtOnce) {
  for (bool tone : {false, true}) {
    SCOPED_TRACE(tone ? "tone" : "delay");
    host_.PressDuringOutput({{HostEvent::Kind::breakKey, {}, 0, {}}});
    const long long before = host_.SteadyMilliseconds();
    EXPECT_THROW(tone ? Tone(1440, 2) : Delay(500), BreakSignal);
    // Only the readings' own steps passed, not the length of the wait.
    EXPECT_LT(host_.SteadyMilliseconds() - before, 100);
  }
  EXPECT_EQ(host_.TakeSounds(), (std::vector<testing_support::Sound>{{1440, 2}}));
}

TEST_F(OneWait, KeysTypedDuringADelayWaitForTheNextPollInTheirOrder) {
  host_.PressDuringOutput({KeyEvent("a"), KeyEvent("b")});
  Delay(500);
  EXPECT_EQ(pc_.keyboard.Poll(), "a");
  EXPECT_EQ(pc_.keyboard.Poll(), "b");
  EXPECT_EQ(pc_.keyboard.Poll(), "");
}

// As the PC's key buffer did, 15 keys typed ahead are kept and the rest lost.
TEST_F(OneWait, KeysTypedAheadAreKeptUpToFifteen) {
  std::vector<HostEvent> typed;
  // Types 20 keys, a to t. The first 15, a to o, are kept; p to t find no room and are lost.
  for (char key = 'a'; key <= 't'; ++key) typed.push_back(KeyEvent(std::string(1, key)));
  host_.PressDuringOutput(typed);
  Delay(500);
  std::string kept;
  // An empty string from Poll means that no key is left.
  for (std::string key = pc_.keyboard.Poll(); !key.empty(); key = pc_.keyboard.Poll()) kept += key;
  EXPECT_EQ(kept, "abcdefghijklmno");
}

// An Alt key is one extended key to every read; a line entry drops it as it
// drops every extended key but its editing keys, so Alt+F10 types nothing.
TEST_F(OneWait, AnAltKeyIsOneKeyToEveryReadTheLineEntrysToo) {
  pc_.keyboard.LoadSoftKey("49");
  const HostEvent altG = KeyEvent(keys::Extended(34));
  // One key for each of the three reads below. Although a soft key text is loaded, the last read
  // must return the extended key itself and not "49".
  host_.PressDuringOutput({altG, altG, KeyEvent(keys::Extended(113))});
  Delay(10);
  EXPECT_EQ(pc_.keyboard.Poll(), keys::Extended(34));
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), keys::Extended(34));
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), keys::Extended(113));
  EXPECT_EQ(pc_.keyboard.Poll(), "");
}

// Pasted text is no answer to a single-key read, which drops all of it; a
// line entry types it.
TEST_F(OneWait, APasteIsTypedByALineEntryAndDroppedByEveryOtherRead) {
  const HostEvent pastedM{HostEvent::Kind::key, "m", 0, true};
  const HostEvent pastedY{HostEvent::Kind::key, "y", 0, true};
  // The first Poll passes over the pasted m and y to reach the typed x. The second finds only
  // pasted keys after it, drops them and returns empty.
  host_.PressDuringOutput({pastedM, pastedY, KeyEvent("x"), pastedM, pastedY});
  Delay(10);
  EXPECT_EQ(pc_.keyboard.Poll(), "x");
  EXPECT_EQ(pc_.keyboard.Poll(), "");
  host_.PressDuringOutput({pastedM, pastedY, KeyEvent("q"), pastedM});
  Delay(10);
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "m");
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "y");
  // The entry reads have taken the first m and y, so q is next. The m pasted after it is then
  // dropped by the last Poll.
  EXPECT_EQ(pc_.keyboard.Wait(), "q");
  EXPECT_EQ(pc_.keyboard.Poll(), "");
}

}  // namespace
}  // namespace platform
