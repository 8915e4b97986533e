// SPDX-License-Identifier: MIT
// A listing on a terminal that takes its output slowly: the program then
// waits in its writes, and a key pressed meanwhile must still pause the
// listing as soon as the write is done, not some thousands of games later.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

using testing_support::Enter;

const std::string kPaused = "PAUSE ACTIVE";
// Each game is its own number: the screen says how far the listing went.
constexpr int kGames = 200'000;
// A listing draws its screen at most every 100 ms.
constexpr std::chrono::milliseconds kLongerThanBetweenTwoDrawings{150};

void WriteNumberedGames(const TmuxSession& session) {
  std::ofstream file(session.Directory() + "/NUMBERS.DTA", std::ios::binary);
  file << " 999999   1 \r\n";
  for (int game = 1; game <= kGames; ++game) file << "\"  " << game << "\"\r\n";
}

// The number of the last game on the screen.
std::optional<int> LastGameShown(const Rows& screen) {
  std::optional<int> last;
  for (const std::string& row : screen) {
    const std::string text = Trimmed(row);
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
      last = std::stoi(text);
    }
  }
  return last;
}

TEST(SlowTerminal, AKeyPressedWhileAWriteWaitsPausesTheListingRightAfterIt) {
  TmuxSession session;
  WriteNumberedGames(session);
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  session.Press({"v"});
  ASSERT_TRUE(session.WaitForText("(Press RETURN to quit)")) << Dump(session.Screen());
  session.Press({"NUMBERS.DTA", Enter});
  ASSERT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
  // The key typed with the choice waits through the hint and pauses the
  // listing at its first game.
  session.Press({"s", "x"});
  ASSERT_TRUE(session.WaitForText(kPaused)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  const std::optional<int> pausedAt = LastGameShown(session.Screen());
  ASSERT_TRUE(pausedAt) << Dump(session.Screen());

  // Going on, the listing draws its screen at its first look, the last
  // drawing being more than 100 ms old, and waits in that write, since the
  // terminal takes nothing; the key pressed then is only read once the
  // terminal has taken the screen.
  std::this_thread::sleep_for(kLongerThanBetweenTwoDrawings);
  session.HoldOutput(true);
  session.Press({"x"});
  ASSERT_TRUE(session.WaitUntil([&] { return session.TirvoSleepsWithNoInputPending(); }));
  session.Press({"x"});
  ASSERT_TRUE(session.WaitUntil([&] { return session.InputPending() > 0; }));
  session.HoldOutput(false);

  ASSERT_TRUE(session.WaitForText(kPaused)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  const std::optional<int> pausedAgainAt = LastGameShown(session.Screen());
  ASSERT_TRUE(pausedAgainAt) << Dump(session.Screen());
  // The write waited at the first look after going on, within 64 games;
  // the look right after it saw the key.
  EXPECT_LE(*pausedAgainAt - *pausedAt, 64) << Dump(session.Screen());
}

}  // namespace
}  // namespace e2e
