// SPDX-License-Identifier: MIT
// Saves killed with SIGKILL at random moments leave the file whole (the old
// content or a complete new one) and, once a later save has run, nothing
// beside it but, where new files must be named, the empty ones of saves
// killed between making the file and marking it as theirs: a save removes
// only files that carry its mark.

#include <signal.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;

std::string ContentOf(long save) {
  std::string content;
  for (int line = 0; line < 200; ++line) content += "game " + std::to_string(line) + "\r\n";
  return content + "end of save " + std::to_string(save) + "\r\n";
}

// Whether the file holds exactly one save's content.
bool Whole(const fs::path& file) {
  const std::string bytes = testing_support::ReadFileBytes(file);
  const std::size_t last = bytes.rfind("end of save ");
  if (last == std::string::npos) return false;
  return bytes == ContentOf(std::atol(bytes.c_str() + last + 12));
}

struct Leftovers {
  int marked = 0;    // or holding bytes: what a later save must remove
  int unmarked = 0;  // empty and without the mark
};

Leftovers LeftoversIn(const fs::path& directory) {
  Leftovers leftovers;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind(".tirvo-save-", 0) != 0) continue;
    const bool mark = getxattr(entry.path().c_str(), "user.tirvo.unfinished-save", nullptr, 0) >= 0;
    (mark || fs::file_size(entry.path()) > 0 ? leftovers.marked : leftovers.unmarked) += 1;
  }
  return leftovers;
}

pid_t StartSaving(const fs::path& file, const char* count, bool named) {
  const pid_t child = fork();
  if (child == 0) {
    execl(TIRVO_SAVE_LOOP, TIRVO_SAVE_LOOP, file.c_str(), count, named ? "named" : "unnamed",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

TEST(SaveKill, KilledSavesLeaveTheFileWholeAndNothingBehind) {
  std::mt19937 random(2026);
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named new files" : "unnamed new files");
    std::string name = (fs::temp_directory_path() / "tirvo-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const fs::path directory = name;
    const fs::path file = directory / "games.dta";
    int cut = 0;
    int leftAtKills = 0;  // each removed again by the next round's first save
    for (int round = 0; round < kRounds; ++round) {
      const pid_t child = StartSaving(file, "1000000", named);
      ASSERT_GT(child, 0);
      usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      if (fs::exists(file) && !Whole(file)) ++cut;
      leftAtKills += LeftoversIn(directory).marked;
    }
    const pid_t last = StartSaving(file, "1", named);
    int status = 0;
    waitpid(last, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(Whole(file));
    const Leftovers left = LeftoversIn(directory);
    EXPECT_EQ(left.marked, 0);
    // An unnamed file is marked before it has a name.
    if (!named) {
      EXPECT_EQ(left.unmarked, 0);
    }
    std::cout << (named ? "named" : "unnamed") << ": " << kRounds << " saves killed, " << cut
              << " files cut, " << leftAtKills
              << " marked leftovers right after a kill, none after the next save; " << left.unmarked
              << " empty unmarked files left\n";
    fs::remove_all(directory);
  }
}

}  // namespace
