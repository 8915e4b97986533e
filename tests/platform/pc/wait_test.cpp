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
  std::optional<WaitEnd> end;
  bool broke = false;
  int exitSignal = 0;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  if (outcome.end) *out << (*outcome.end == WaitEnd::ready ? "ready" : "deadline");
  if (outcome.broke) *out << "break";
  if (outcome.exitSignal != 0) *out << "exit on signal " << outcome.exitSignal;
}

Outcome OutcomeOf(const std::function<WaitEnd()>& wait) {
  try {
    return {wait()};
  } catch (const BreakSignal&) {
    return {std::nullopt, true};
  } catch (const ProgramExit& exit) {
    return {std::nullopt, false, exit.signal};
  }
}

HostEvent KeyEvent(std::string key) {
  return {HostEvent::Kind::key, std::move(key), 0, {}};
}

class OneWait : public testing::Test {
 protected:
  OneWait() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~OneWait() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  Watched ReadEnd() const { return {ends_[0], POLLIN}; }
  void MakeReadable() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }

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
  if (outcome.end) {
    EXPECT_EQ(pc_.keyboard.Poll(), c.keptKey);
  }
}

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
                           return std::string(c.param.name);
                         });

TEST_F(OneWait, AWaitWithoutDeadlineEndsWhenTheDescriptorIsReady) {
  MakeReadable();
  EXPECT_EQ(WaitUntil(kNoDeadline, ReadEnd()), WaitEnd::ready);
}

TEST_F(OneWait, ABreakKeyEndsADelayOrAToneAtOnce) {
  for (bool tone : {false, true}) {
    SCOPED_TRACE(tone ? "tone" : "delay");
    host_.PressDuringOutput({{HostEvent::Kind::breakKey, {}, 0, {}}});
    const long long before = host_.SteadyMilliseconds();
    EXPECT_THROW(tone ? host_.Tone(1440, 2) : Delay(500), BreakSignal);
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
  for (char key = 'a'; key <= 't'; ++key) typed.push_back(KeyEvent(std::string(1, key)));
  host_.PressDuringOutput(typed);
  Delay(500);
  std::string kept;
  for (std::string key = pc_.keyboard.Poll(); !key.empty(); key = pc_.keyboard.Poll()) kept += key;
  EXPECT_EQ(kept, "abcdefghijklmno");
}

TEST_F(OneWait, AnAltKeyIsOneKeyToAReadAndEscThenTheKeyToALineEntry) {
  const HostEvent altG{HostEvent::Kind::key, keys::Extended(34), 0, "g"};
  host_.PressDuringOutput({altG, altG});
  Delay(10);
  EXPECT_EQ(pc_.keyboard.Poll(), keys::Extended(34));
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "\x1b");
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "g");
  EXPECT_EQ(pc_.keyboard.Poll(), "");
}

TEST_F(OneWait, EscThenF10InALineEntryStillTypesTheSoftKey) {
  pc_.keyboard.LoadSoftKey("49");
  host_.PressDuringOutput({{HostEvent::Kind::key, keys::Extended(113), 0, keys::Extended(68)}});
  Delay(10);
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "\x1b");
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "4");
  EXPECT_EQ(pc_.keyboard.WaitForEntry(), "9");
}

}  // namespace
}  // namespace platform
