// Saves killed with SIGKILL at random moments leave the file whole (the old
// content or a complete new one) and, once a later save has run, nothing
// beside it.

#include <signal.h>
#include <sys/wait.h>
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

int Leftovers(const fs::path& directory) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    count += entry.path().filename().string().rfind(".tirvo-save-", 0) == 0;
  }
  return count;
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
      leftAtKills += Leftovers(directory);
    }
    const pid_t last = StartSaving(file, "1", named);
    int status = 0;
    waitpid(last, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(Whole(file));
    EXPECT_EQ(Leftovers(directory), 0);
    std::cout << (named ? "named" : "unnamed") << ": " << kRounds << " saves killed, " << cut
              << " files cut, " << leftAtKills
              << " leftovers right after a kill, none after the next save\n";
    fs::remove_all(directory);
  }
}

}  // namespace
