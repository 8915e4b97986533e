// A save that fails says why, asks for the name again, and never harms the
// previous file of that name.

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
#include <vector>

#include "console/centre_text.h"
#include "platform/system_calls.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameKeys;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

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

const std::string kResultsMenu =
    std::string(10, ' ') + "<M>ore games    <R>epeat output    <S>ave to disk    <Q>uit";

// Generates five games and saves them to first.dta; the games every later
// save of the session must write.
std::string GenerateAndSaveOnce(Session& session) {
  session.Type(GameKeys("49", '1', "6", 'n') + "n" +
               "5\rsx"
               "sfirst.dta\r");
  return Contents(session.Directory() / "first.dta");
}

// What a save that failed leaves on the screen: a clear page, the message on
// row 25 with a beep, the prompt again at row 10, column 20.
void ExpectAskedAgain(Session& session, const std::string& message, const std::string& what) {
  ASSERT_FALSE(session.Left()) << what;
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}})) << what;
  EXPECT_EQ(Trimmed(session.Row(25)), message) << what;
  EXPECT_EQ(Trimmed(session.Row(10)), std::string(19, ' ') + "Filename (Default TIRVO.DTA):")
      << what;
  EXPECT_EQ(session.Cursor(), (platform::Position{10, 49})) << what;
  for (int row : {1, 9, 11, 12, 24}) EXPECT_EQ(Trimmed(session.Row(row)), "") << what << row;
}

// A good name then saves the same games; the message stayed until then.
void ExpectAGoodNameSaves(Session& session, const std::string& games, const std::string& what) {
  session.Type("good.dta");
  EXPECT_EQ(Trimmed(session.Row(10)),
            std::string(19, ' ') + "Filename (Default TIRVO.DTA):good.dta")
      << what;
  EXPECT_NE(Trimmed(session.Row(25)), "") << what;
  session.Type("\r");
  EXPECT_EQ(Trimmed(session.Row(12)), console::CentreText("Save completed.")) << what;
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu) << what;
  EXPECT_EQ(Contents(session.Directory() / "good.dta"), games) << what;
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

int FailingReserve(int, off_t, off_t) {
  return errno = failWith, -1;
}
ssize_t FailingPwrite(int, const void*, std::size_t, off_t) {
  return errno = failWith, -1;
}

TEST(SaveFaults, AFailingSaveIsSaidAndTheNameAskedAgainTheOldFileKept) {
  struct Case {
    const char* what;
    void (*breakIt)(platform::SystemCalls&);
    int error;
    std::string reason;
    bool inPlace = false;  // the old file has a second name, so it is overwritten
  };
  const Case cases[] = {
      {"disk full", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, ENOSPC,
       "the disk or the quota is full"},
      {"quota", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EDQUOT,
       "the disk or the quota is full"},
      {"write error", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EIO,
       "the disk reported an error"},
      {"sync error", [](platform::SystemCalls& calls) { calls.fsync = FailingSync; }, EIO,
       "the disk reported an error"},
      {"rename across devices",
       [](platform::SystemCalls& calls) { calls.renameat = FailingRename; }, EXDEV,
       "the disk reported an error"},
      {"write-protected file",
       [](platform::SystemCalls& calls) { calls.openat = FailingOpenForWriting; }, EACCES,
       "permission is denied"},
      {"no descriptors", [](platform::SystemCalls& calls) { calls.openat = FailingCreate; }, EMFILE,
       "too many files are open"},
      {"name refused", [](platform::SystemCalls& calls) { calls.openat = FailingCreate; },
       ENAMETOOLONG, "the name is too long for the system"},
      {"unforeseen error", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EINVAL,
       "the disk reported an error"},
      {"in place, disk full",
       [](platform::SystemCalls& calls) { calls.fallocate = FailingReserve; }, ENOSPC,
       "the disk or the quota is full", true},
  };
  for (const Case& c : cases) {
    Session session;
    const std::string games = GenerateAndSaveOnce(session);
    std::ofstream(session.Directory() / "old.dta", std::ios::binary) << kOldFile;
    if (c.inPlace)
      fs::create_hard_link(session.Directory() / "old.dta", session.Directory() / "link");
    session.Host().TakeSounds();
    {
      platform::ScopedSystemCalls scoped;
      failWith = c.error;
      c.breakIt(scoped.Calls());
      session.Type("sold.dta\r");
    }
    ExpectAskedAgain(session, "Cannot save to old.dta: " + c.reason + ". Select again.", c.what);
    EXPECT_EQ(Contents(session.Directory() / "old.dta"), kOldFile) << c.what;
    if (c.inPlace) {
      EXPECT_EQ(Contents(session.Directory() / "link"), kOldFile) << c.what;
    }
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.what;
    ExpectAGoodNameSaves(session, games, c.what);
  }
}

// Only an error in the middle of overwriting a file in place can leave it
// part new, part old; the message says so.
TEST(SaveFaults, AFileOverwrittenInPlaceThatFailedHalfWayIsSaidToBeDamaged) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  std::ofstream(session.Directory() / "old.dta", std::ios::binary) << kOldFile;
  fs::create_hard_link(session.Directory() / "old.dta", session.Directory() / "link");
  session.Host().TakeSounds();
  {
    platform::ScopedSystemCalls scoped;
    failWith = EIO;
    scoped.Calls().pwrite = FailingPwrite;
    session.Type("sold.dta\r");
  }
  ExpectAskedAgain(
      session, "Cannot save to old.dta: the disk reported an error. It may be damaged.", "damaged");
  ExpectAGoodNameSaves(session, games, "damaged");
}

TEST(SaveFaults, NamesThatCannotHoldASaveAreSaidAndAskedAgain) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string message;
  };
  const std::string longFolder(60, 'f');
  const Case cases[] = {
      {"folder", [](const fs::path& at) { fs::create_directory(at); },
       "Cannot save to folder: it is not an ordinary file. Select again."},
      {"pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
       "Cannot save to pipe: it is not an ordinary file. Select again."},
      {"device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
       "Cannot save to device: it is not an ordinary file. Select again."},
      {"nodir/x.dta", [](const fs::path&) {},
       "Cannot save to nodir/x.dta: there is no such directory. Select again."},
      // Shortened from the left so the message fits 79 columns.
      {longFolder + "/x.dta", [](const fs::path&) {},
       "Cannot save to ..." + std::string(12, 'f') +
           "/x.dta: there is no such directory. Select "
           "again."},
      {"~/x.dta", [](const fs::path&) {},
       "Cannot save to ~/x.dta: there is no such directory. Select again."},
  };
  for (const Case& c : cases) {
    Session session;
    const std::string games = GenerateAndSaveOnce(session);
    c.make(session.Directory() / c.name);
    session.Host().TakeSounds();
    session.Type("s" + c.name + "\r");
    ExpectAskedAgain(session, c.message, c.name);
    EXPECT_LE(c.message.size(), 79u) << c.name;
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.name;
    EXPECT_FALSE(fs::exists(session.Directory() / "nodir")) << c.name;
    ExpectAGoodNameSaves(session, games, c.name);
  }
}

TEST(SaveFaults, AReadOnlyDirectoryRefusesTheSave) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not fail for root";
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  const fs::path folder = session.Directory() / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  session.Host().TakeSounds();
  session.Type("slocked/x.dta\r");
  fs::permissions(folder, fs::perms::owner_all);
  ExpectAskedAgain(session, "Cannot save to locked/x.dta: permission is denied. Select again.",
                   "read-only");
  ExpectAGoodNameSaves(session, games, "read-only");
}

TEST(SaveGames, EscOnAnEmptyNameGoesBackToTheResultsMenuWithTheGames) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  session.Type("sab\x1b");
  // On a typed name Esc clears it, as everywhere.
  EXPECT_EQ(Trimmed(session.Row(10)), std::string(19, ' ') + "Filename (Default TIRVO.DTA):");
  ASSERT_FALSE(session.Left());
  session.Type("\x1b");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  EXPECT_EQ(Trimmed(session.Row(10)), "");
  // The games are still there to save, here after a failed name too.
  session.Type("snodir/x\r\x1b");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
  session.Type("s\r");
  EXPECT_EQ(Contents(session.Directory() / "TIRVO.DTA"), games);
}

TEST(SaveGames, ATildeNamesTheHomeDirectory) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  fs::create_directory(session.Directory() / "home");
  session.Type("s~/x.dta\r");
  EXPECT_EQ(Contents(session.Directory() / "home" / "x.dta"), games);
  session.Type("qc~/x.dta\r");
  EXPECT_EQ(Trimmed(session.Row(3)), console::CentreText("~/x.dta is open."));
}

// The directory that records the new name cannot be synced: the file is
// saved, but a crash could still bring the old one back.
int FailingDirectorySync(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return errno = EIO, -1;
  return ::fsync(fd);
}

TEST(SaveGames, ASaveNotYetOnTheDiskIsCompletedWithAWarning) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  session.Host().TakeSounds();
  {
    platform::ScopedSystemCalls scoped;
    scoped.Calls().fsync = FailingDirectorySync;
    session.Type("ssecond.dta\r");
  }
  EXPECT_EQ(Trimmed(session.Row(12)), console::CentreText("Save completed."));
  EXPECT_EQ(Trimmed(session.Row(25)),
            "second.dta was replaced but may not yet be on the disk. Press any key.");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  EXPECT_EQ(Contents(session.Directory() / "second.dta"), games);
  session.Type("x");
  EXPECT_EQ(Trimmed(session.Row(25)), kResultsMenu);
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
