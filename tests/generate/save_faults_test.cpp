// SPDX-License-Identifier: MIT
// A save that fails says why, asks for the name again, and never harms the
// previous file of that name.

#include <fcntl.h>
#include <linux/magic.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "console/centre_text.h"
#include "platform/files/system_calls.h"
#include "platform/pc/pc.h"
#include "support/file_bytes.h"
#include "support/session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::Break;
using testing_support::Enter;
using testing_support::Esc;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::KeyPress;
using testing_support::Keys;
using testing_support::ReadFileBytes;
using testing_support::Session;
using testing_support::Sound;

const std::string kOldFile = "the previous save\r\n";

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
  session.Press(GameSetupKeys("49", '1', "6", 'n') +
                Keys{"n", "5", Enter, "sx", "sfirst.dta", Enter});
  return ReadFileBytes(session.Directory() / "first.dta");
}

// A blank row 24 and the message on row 25, as a block.
std::string MessageRows(const std::string& message) {
  return std::string(80, ' ') + "|\n" + message + std::string(80 - message.size(), ' ') + "|\n";
}

// What a save that failed leaves on the screen: a clear page, the message on
// row 25 with a beep, the prompt again at row 10, column 20.
void ExpectAskedAgain(Session& session, const std::string& message, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(session.Left());
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  ExpectRows(session, 1, R"(
                                                                                |
)");
  ExpectRows(session, 9, R"(
                                                                                |
                   Filename (Default TIRVO.DTA):^                               |
                                                                                |
                                                                                |
)");
  ExpectRows(session, 24, MessageRows(message));
}

// A good name then saves the same games; the message stayed until then.
void ExpectAGoodNameSaves(Session& session, const std::string& games, const std::string& message,
                          const std::string& what) {
  SCOPED_TRACE(what);
  session.Press({"good.dta"});
  ExpectRows(session, 10, R"(
                   Filename (Default TIRVO.DTA):good.dta^                       |
)");
  ExpectRows(session, 24, MessageRows(message));
  session.Press({Enter});
  ExpectRows(session, 12, R"(
                                Save completed.                                 |
)");
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  EXPECT_EQ(ReadFileBytes(session.Directory() / "good.dta"), games) << what;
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

// The kernel's own files: a type of pseudo file system, as some systems
// give it, sign-extended.
int OnAPseudoFileSystem(int fd, struct statfs* status) {
  const int result = ::fstatfs(fd, status);
  status->f_type = static_cast<__fsword_t>(static_cast<std::int32_t>(failWith));
  return result;
}

int FailingReserve(int, off_t, off_t) {
  return errno = failWith, -1;
}
// Memory that runs out part way through a save, as an allocation meets it.
int SyncWithoutMemory(int) {
  throw std::bad_alloc();
}
int ReserveWithoutMemory(int, off_t, off_t) {
  throw std::bad_alloc();
}
int pwritesLeft = 0;
// Writes the first `pwritesLeft` pieces, then fails.
ssize_t PwriteFailingLater(int fd, const void* bytes, std::size_t count, off_t offset) {
  if (pwritesLeft-- > 0) return ::pwrite(fd, bytes, count, offset);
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
       "there is no room left for it"},
      {"quota", [](platform::SystemCalls& calls) { calls.write = FailingWrite; }, EDQUOT,
       "there is no room left for it"},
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
       "there is no room left for it", true},
      {"no memory", [](platform::SystemCalls& calls) { calls.openat = FailingCreate; }, ENOMEM,
       "there is not enough memory"},
      {"memory runs out", [](platform::SystemCalls& calls) { calls.fsync = SyncWithoutMemory; }, 0,
       "there is not enough memory"},
      {"in place, memory runs out",
       [](platform::SystemCalls& calls) { calls.fallocate = ReserveWithoutMemory; }, 0,
       "there is not enough memory", true},
      {"a file of the kernel's",
       [](platform::SystemCalls& calls) { calls.fstatfs = OnAPseudoFileSystem; },
       static_cast<int>(PROC_SUPER_MAGIC), "it is in a kernel file system"},
      {"a file of the firmware's, its type above 2^31",
       [](platform::SystemCalls& calls) { calls.fstatfs = OnAPseudoFileSystem; },
       static_cast<int>(EFIVARFS_MAGIC), "it is in a kernel file system"},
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
      session.Press({"sold.dta", Enter});
    }
    const std::string message = "Cannot save to old.dta: " + c.reason + ". Select again.";
    ExpectAskedAgain(session, message, c.what);
    EXPECT_EQ(ReadFileBytes(session.Directory() / "old.dta"), kOldFile) << c.what;
    if (c.inPlace) {
      EXPECT_EQ(ReadFileBytes(session.Directory() / "link"), kOldFile) << c.what;
    }
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.what;
    ExpectAGoodNameSaves(session, games, message, c.what);
    // The failed save is over: nothing later completes it.
    EXPECT_EQ(ReadFileBytes(session.Directory() / "old.dta"), kOldFile) << c.what;
  }
}

// Only an error in the middle of overwriting a file in place can leave it
// part new, part old; the message says so. An error before its first byte
// changed leaves it as it was, and says nothing of damage.
TEST(SaveFaults, AFileOverwrittenInPlaceThatFailedHalfWayIsSaidToBeDamaged) {
  struct Case {
    int written;  // pieces written before the error
    std::string message;
  };
  const Case cases[] = {
      {1, "Cannot save to old.dta: the disk reported an error. It may be damaged."},
      {0, "Cannot save to old.dta: the disk reported an error. Select again."},
  };
  for (const Case& c : cases) {
    Session session;
    const std::string games = GenerateAndSaveOnce(session);
    std::ofstream(session.Directory() / "old.dta", std::ios::binary) << kOldFile;
    fs::create_hard_link(session.Directory() / "old.dta", session.Directory() / "link");
    session.Host().TakeSounds();
    {
      platform::ScopedSystemCalls scoped;
      failWith = EIO;
      pwritesLeft = c.written;
      scoped.Calls().pwrite = PwriteFailingLater;
      session.Press({"sold.dta", Enter});
    }
    ExpectAskedAgain(session, c.message, c.message);
    if (c.written == 0) {
      EXPECT_EQ(ReadFileBytes(session.Directory() / "old.dta"), kOldFile);
    }
    ExpectAGoodNameSaves(session, games, c.message, c.message);
  }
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
       "Cannot save to folder: it is a directory. Select again."},
      {"folder/", [](const fs::path& at) { fs::create_directory(at); },
       "Cannot save to folder/: it is a directory. Select again."},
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
      // A name ending in "/" or "/." names a directory, whatever stands there.
      {"other.dta/.", [](const fs::path& at) { std::ofstream(at.parent_path()) << kOldFile; },
       "Cannot save to other.dta/.: it is not an ordinary file. Select again."},
      {"other.dta/", [](const fs::path& at) { std::ofstream(at.parent_path()) << kOldFile; },
       "Cannot save to other.dta/: it is not an ordinary file. Select again."},
      {"missing/.", [](const fs::path&) {},
       "Cannot save to missing/.: it is not an ordinary file. Select again."},
  };
  for (const Case& c : cases) {
    Session session;
    const std::string games = GenerateAndSaveOnce(session);
    c.make(session.Directory() / c.name);
    session.Host().TakeSounds();
    session.Press({"s", c.name, Enter});
    ExpectAskedAgain(session, c.message, c.name);
    EXPECT_LE(c.message.size(), 79u) << c.name;
    EXPECT_FALSE(HasTemporaryFiles(session.Directory())) << c.name;
    EXPECT_FALSE(fs::exists(session.Directory() / "nodir")) << c.name;
    EXPECT_FALSE(fs::exists(session.Directory() / "missing")) << c.name;
    if (c.name.rfind("other.dta", 0) == 0) {
      EXPECT_EQ(ReadFileBytes(session.Directory() / "other.dta"), kOldFile) << c.name;
    }
    ExpectAGoodNameSaves(session, games, c.message, c.name);
  }
}

// What this test printed when run again as a plain user made with setpriv,
// and whether it ran and passed there.
struct PlainUserRun {
  std::string output;
  bool passed;
};

PlainUserRun RunAgainAsAPlainUser() {
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string filter =
      std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
  std::vector<std::string> words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                    self,      filter};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {"no pipe", false};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::string output;
  char bytes[4096];
  for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;) {
    output.append(bytes, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  if (spawned != 0) return {"setpriv could not be started", false};
  int status = 0;
  if (waitpid(child, &status, 0) != child) return {output, false};
  const bool ran = output.find("[  PASSED  ] 1 test.") != std::string::npos;
  return {output, ran && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// Root could write a file that no one may write, and would change it
// unasked: it is refused, as it is for everyone else (who is told that
// permission is denied, see the end-to-end tests).
TEST(SaveFaults, AWriteProtectedFileIsRefusedEvenToRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "a plain user is refused by the system itself";
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  const fs::path file = session.Directory() / "old.dta";
  std::ofstream(file, std::ios::binary) << kOldFile;
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  session.Host().TakeSounds();
  session.Press({"sold.dta", Enter});
  const std::string message = "Cannot save to old.dta: it is write-protected. Select again.";
  ExpectAskedAgain(session, message, "0444");
  EXPECT_EQ(ReadFileBytes(file), kOldFile);
  EXPECT_FALSE(HasTemporaryFiles(session.Directory()));
  ExpectAGoodNameSaves(session, games, message, "0444");
}

TEST(SaveFaults, AReadOnlyDirectoryRefusesTheSave) {
  // Permissions do not fail for root, so root runs the test as a plain user.
  if (geteuid() == 0) {
    const PlainUserRun run = RunAgainAsAPlainUser();
    EXPECT_TRUE(run.passed) << run.output;
    return;
  }
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  const fs::path folder = session.Directory() / "locked";
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  session.Host().TakeSounds();
  session.Press({"slocked/x.dta", Enter});
  fs::permissions(folder, fs::perms::owner_all);
  const std::string message = "Cannot save to locked/x.dta: permission is denied. Select again.";
  ExpectAskedAgain(session, message, "read-only");
  ExpectAGoodNameSaves(session, games, message, "read-only");
}

// Row 12 is the completion's: a name that would run past row 11 is shortened
// from the left in the line that says the save is under way.
TEST(SaveGames, ANameLongerThanTwoRowsIsShortenedWhileSaving) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  const std::string folder(60, 'd');
  fs::create_directory(session.Directory() / folder);
  const std::string name = folder + "/" + std::string(40, 'g') + ".dta";
  session.Press({"s", name, Enter});
  EXPECT_EQ(ReadFileBytes(session.Directory() / name), games);
  ExpectRows(session, 10, R"(
                   Saving your numbers to ...ddddddddddddddddddddddddddddddddddd|
ddddddddddddddddddddd/gggggggggggggggggggggggggggggggggggggggg.dta. Please wait.|
                                Save completed.                                 |
)");
}

TEST(SaveGames, EscOnAnEmptyNameGoesBackToTheResultsMenuWithTheGames) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  session.Press({"sab", Esc});
  // On a typed name Esc clears it, as everywhere.
  ExpectRows(session, 10, R"(
                   Filename (Default TIRVO.DTA):^                               |
)");
  ASSERT_FALSE(session.Left());
  session.Press({Esc});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  ExpectRows(session, 10, R"(
                                                                                |
)");
  // The games are still there to save, here after a failed name too.
  session.Press({"snodir/x", Enter, Esc});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  session.Press({"s", Enter});
  EXPECT_EQ(ReadFileBytes(session.Directory() / "TIRVO.DTA"), games);
}

TEST(SaveGames, ATildeNamesTheHomeDirectory) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  fs::create_directory(session.Directory() / "home");
  session.Press({"s~/x.dta", Enter});
  EXPECT_EQ(ReadFileBytes(session.Directory() / "home" / "x.dta"), games);
  session.Press({"qc~/x.dta", Enter});
  ExpectRows(session, 3, R"(
                                ~/x.dta is open.                                |
)");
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
    session.Press({"ssecond.dta", Enter});
  }
  ExpectRows(session, 12, R"(
                                Save completed.                                 |
)");
  ExpectRows(session, 25, R"(
second.dta was replaced but may not yet be on the disk. Press any key.          |
)");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  EXPECT_EQ(ReadFileBytes(session.Directory() / "second.dta"), games);
  session.Press({"x"});
  ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
}

TEST(SaveGames, TheNotYetOnTheDiskWarningTakesAnyKey) {
  for (const KeyPress& key : testing_support::kKeysNoLetterNorDigit) {
    SCOPED_TRACE(testing_support::Name(key));
    Session session;
    GenerateAndSaveOnce(session);
    {
      platform::ScopedSystemCalls scoped;
      scoped.Calls().fsync = FailingDirectorySync;
      session.Press({"ssecond.dta", Enter});
    }
    ExpectRows(session, 25, R"(
second.dta was replaced but may not yet be on the disk. Press any key.          |
)");
    session.Press({key});
    ExpectRows(session, 25, R"(
          <M>ore games    <R>epeat output    <S>ave to disk    <Q>uit           |
)");
  }
}

// Another save holding the file: the save waits through the one wait, and
// says so on the bottom row only once the wait has lasted a second.
ino_t heldFile = 0;
int busyLeft = 0;
std::vector<std::string> rowsWhileWaiting;
int FlockHeldElsewhere(int fd, int operation) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_ino == heldFile && busyLeft > 0) {
    --busyLeft;
    const platform::TextScreen& screen = platform::ThePc().screen;
    rowsWhileWaiting.push_back(screen.RowText(screen.ShownPage(), 25));
    return errno = EWOULDBLOCK, -1;
  }
  return ::flock(fd, operation);
}

TEST(SaveGames, ASaveWaitsForAnotherSaveOfTheFile) {
  Session session;
  const std::string games = GenerateAndSaveOnce(session);
  const fs::path file = session.Directory() / "old.dta";
  std::ofstream(file, std::ios::binary) << kOldFile;
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  heldFile = status.st_ino;
  busyLeft = 60;  // a few seconds of the scripted clock
  rowsWhileWaiting.clear();
  {
    platform::ScopedSystemCalls scoped;
    scoped.Calls().flock = FlockHeldElsewhere;
    session.Press({"sold.dta", Enter});
  }
  ASSERT_EQ(rowsWhileWaiting.size(), 60u);
  const std::string waiting = "Waiting for another save of old.dta.";
  const std::string nothing(80, ' ');
  for (std::size_t attempt = 0; attempt < 10; ++attempt)
    EXPECT_EQ(rowsWhileWaiting[attempt], nothing);
  for (std::size_t attempt = 30; attempt < 60; ++attempt) {
    EXPECT_EQ(rowsWhileWaiting[attempt], waiting + std::string(80 - waiting.size(), ' '));
  }
  ExpectRows(session, 12, R"(
                                Save completed.                                 |
)");
  EXPECT_EQ(ReadFileBytes(file), games);

  // Ctrl+C ends the wait: the games are abandoned, the file is as it was.
  std::ofstream(file, std::ios::binary) << kOldFile;
  ASSERT_EQ(stat(file.c_str(), &status), 0);  // the save replaced it
  heldFile = status.st_ino;
  busyLeft = 1000000;
  {
    platform::ScopedSystemCalls scoped;
    scoped.Calls().flock = FlockHeldElsewhere;
    session.PressDuringOutput({Break});
    session.Press({"sold.dta", Enter});
  }
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_NE(session.ScreenText().find("<G>enerate new numbers"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(file), kOldFile);
  EXPECT_FALSE(HasTemporaryFiles(session.Directory()));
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
  session.Press(GameSetupKeys("49", '1', "6", 'n') +
                Keys{"n", "1", Enter, "sx", "sold.dta", Enter});
  ASSERT_FALSE(session.Left());
  const std::string saved = ReadFileBytes(file);
  EXPECT_EQ(saved.rfind(" 49", 0), 0u) << saved;
  EXPECT_EQ(ReadFileBytes(session.Directory() / "other-name.dta"), saved);
  fs::remove(session.Directory() / "other-name.dta");
  session.Press({"sold.dta", Enter});
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  if (root) {
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
  }
  EXPECT_FALSE(HasTemporaryFiles(session.Directory()));
}

}  // namespace
