// A save that fails goes through the recovery with its failure code and
// never harms the previous file of that name.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/system_calls.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameKeys;
using testing_support::Session;

const std::string kOldFile = "the previous save\r\n";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool HasTemporaryFiles(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().filename().string().rfind(".tirvo-save-", 0) == 0) return true;
  }
  return false;
}

// Generates a game and saves it under `name`; returns the exit line.
std::string SaveAndFail(Session& session, const std::string& name) {
  session.Type(GameKeys("49", '1', "6", 'n') + "n" +
               "1\rsx"
               "s" +
               name + "\r");
  EXPECT_TRUE(session.Left()) << name;
  return session.Left() ? session.Exit().lastLine : "";
}

// The errno the broken calls fail with.
int failWith = 0;
ssize_t FailingWrite(int, const void*, std::size_t) {
  return errno = failWith, -1;
}
int FailingSync(int) {
  return errno = failWith, -1;
}
int FailingRename(int, const char*, int, const char*) {
  return errno = failWith, -1;
}
// Fails what opens the old file for writing, or what makes a new file.
int FailingOpenForWriting(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_ACCMODE) == O_WRONLY) return errno = failWith, -1;
  return ::openat(directory, name, flags, mode);
}
int FailingCreate(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) return errno = failWith, -1;
  return ::openat(directory, name, flags, mode);
}

TEST(SaveFaults, FailingSystemCallsKeepTheOldFile) {
  struct Case {
    const char* what;
    void (*breakIt)(platform::SystemCalls&);
    int error;
    int code;
  };
  const Case cases[] = {
      {"disk full", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, ENOSPC, 61},
      {"quota", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EDQUOT, 61},
      {"write error", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EIO, 57},
      {"sync error", [](platform::SystemCalls& calls) { calls.fsync = FailingSync; }, EIO, 57},
      {"rename across devices",
       [](platform::SystemCalls& calls) { calls.renameat = FailingRename; }, EXDEV, 57},
      {"write-protected file",
       [](platform::SystemCalls& calls) { calls.openat = FailingOpenForWriting; }, EACCES, 70},
      {"no descriptors", [](platform::SystemCalls& calls) { calls.openat = FailingCreate; }, EMFILE,
       67},
  };
  for (const Case& c : cases) {
    Session session;
    std::ofstream(session.Directory() / "old.dta", std::ios::binary) << kOldFile;
    platform::ScopedSystemCalls scoped;
    failWith = c.error;
    c.breakIt(scoped.Calls());
    const std::string exit = SaveAndFail(session, "old.dta");
    EXPECT_EQ(exit.substr(0, 18 + std::to_string(c.code).size()),
              "Untrapped error # " + std::to_string(c.code))
        << c.what;
    EXPECT_EQ(Contents(session.Directory() / "old.dta"), kOldFile) << c.what;
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.what;
  }
}

TEST(SaveFaults, NamesThatCannotHoldASave) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int code;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& at) { fs::create_directory(at); }, 75},
      {"pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, 75},
      {"device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, 75},
      {"missing/x.dta", [](const fs::path&) {}, 76},
  };
  for (const Case& c : cases) {
    Session session;
    c.make(session.Directory() / c.name);
    const std::string exit = SaveAndFail(session, c.name);
    EXPECT_EQ(exit.substr(0, 20), "Untrapped error # " + std::to_string(c.code)) << c.name;
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.name;
  }
}

TEST(SaveFaults, AReadOnlyDirectoryRefusesTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not fail for root";
  Session session;
  const fs::path folder = session.Directory() / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string exit = SaveAndFail(session, "locked/x.dta");
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(exit.substr(0, 20), "Untrapped error # 70");
}

// What a save does to the file beside the games: the same as writing it
// in place would.
TEST(SaveFaults, ASavedFileKeepsItsLinksAndItsOwner) {
  Session session;
  const fs::path file = session.Directory() / "old.dta";
  std::ofstream(file, std::ios::binary) << kOldFile;
  fs::create_hard_link(file, session.Directory() / "other-name.dta");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
  }
  session.Type(GameKeys("49", '1', "6", 'n') + "n" +
               "1\rsx"
               "sold.dta\r");
  ASSERT_FALSE(session.Left());
  const std::string saved = Contents(file);
  EXPECT_EQ(saved.rfind(" 49", 0), 0u) << saved;
  EXPECT_EQ(Contents(session.Directory() / "other-name.dta"), saved);
  fs::remove(session.Directory() / "other-name.dta");
  session.Type(
      "s"
      "old.dta\r");
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  if (root) {
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
  }
  EXPECT_FALSE(HasTemporaryFiles(session.Directory()));
}

}  // namespace
