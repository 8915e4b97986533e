// SPDX-License-Identifier: MIT
// The save beside others: another process holding the file, and a file no
// one may write, for root and for a plain user.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string kSavedFile = "TIRVO.DTA";
const std::string kEarlierSave = " 49            6 \r\n\"   1   2   3   4   5   6\"\r\n";
const std::string kFileNamePrompt = "Filename (Default TIRVO.DTA):";

// One game of 6 of 49, listed on the screen, up to the save's name.
void GoToTheSaveName(TmuxSession& session) {
  struct Step {
    std::vector<std::string> keys;
    std::string text;
  };
  const Step steps[] = {
      {{"g"}, "Highest valid number in game (Enter 0 to quit)?"},
      {{"4", "9", "Enter"}, "Lowest valid number [0/1]?"},
      {{"1"}, "Pick how many out of 49 [1-10]?"},
      {{"6", "Enter"}, "Can the same number appear more than once"},
      {{"n"}, "Do you want odds [Y/N]?"},
      {{"n"}, "Do you want to Wheel some numbers [Y/N]?"},
      {{"n"}, "How many games shall we play?"},
      {{"1", "Enter"}, "Output to <S>creen or <P>rinter?"},
      {{"s"}, "Done. Press any key to continue."},
      {{"x"}, "<S>ave to disk"},
      {{"s"}, kFileNamePrompt},
  };
  for (const Step& step : steps) {
    session.SendKeys(step.keys);
    ASSERT_TRUE(session.WaitForText(step.text)) << Dump(session.Screen());
  }
}

TEST(Save, WaitsForAnotherProcessThatHoldsTheFileAndSaysSoAfterASecond) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  const std::string path = session.Directory() + "/" + kSavedFile;
  std::ofstream(path, std::ios::binary) << kEarlierSave;
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  GoToTheSaveName(session);
  const int held = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  session.SendKeys({"Enter"});
  EXPECT_TRUE(session.WaitForText("Waiting for another save of TIRVO.DTA."))
      << Dump(session.Screen());
  EXPECT_EQ(session.ReadFile(kSavedFile), kEarlierSave);
  close(held);
  EXPECT_TRUE(session.WaitForText("Save completed.")) << Dump(session.Screen());
  EXPECT_NE(session.ReadFile(kSavedFile), kEarlierSave);
  // Held again, the wait gives way to Ctrl+C, and the file stays as it is.
  const std::string saved = session.ReadFile(kSavedFile);
  const int again = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(again, LOCK_EX), 0);
  session.SendKeys({"s"});
  ASSERT_TRUE(session.WaitForText(kFileNamePrompt)) << Dump(session.Screen());
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Waiting for another save of TIRVO.DTA."))
      << Dump(session.Screen());
  session.SendKeys({"C-c"});
  EXPECT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  close(again);
  EXPECT_EQ(session.ReadFile(kSavedFile), saved);
}

// A file no one may write: root is told it is write-protected, a plain user
// that permission is denied, and the file stays as it was.
TEST(Save, AWriteProtectedFileIsRefusedToRootAndToAPlainUser) {
  TIRVO_SKIP_WITHOUT_TMUX();
  struct Case {
    const char* launcher;
    std::string message;
  };
  const Case cases[] = {
      {"", "Cannot save to TIRVO.DTA: it is write-protected. Select again."},
      {"setpriv --reuid=65534 --regid=65534 --clear-groups",
       "Cannot save to TIRVO.DTA: permission is denied. Select again."},
  };
  if (geteuid() != 0) GTEST_SKIP() << "needs root, and root to become a plain user";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TmuxSession session;
    ASSERT_EQ(chmod(session.Directory().c_str(), 0777), 0);
    const std::string path = session.Directory() + "/" + kSavedFile;
    std::ofstream(path, std::ios::binary) << kEarlierSave;
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    session.StartTirvoThrough(c.launcher);
    ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
    GoToTheSaveName(session);
    session.SendKeys({"Enter"});
    EXPECT_TRUE(session.WaitForText(c.message)) << Dump(session.Screen());
    EXPECT_EQ(session.ReadFile(kSavedFile), kEarlierSave);
  }
}

}  // namespace
}  // namespace e2e
