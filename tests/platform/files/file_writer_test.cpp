// SPDX-License-Identifier: MIT
#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/system_calls.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
const std::string kOld = "the old games\r\n";
const std::string kNew = "the new games, rather longer than the old ones\r\n";

struct Outcome {
  int code;
  bool durable;
  bool damaged;
  platform::Reason reason = platform::Reason::ofTheCode;  // the open's
};

Outcome Save(const std::string& path, const std::string& bytes) {
  FileWriter writer;
  const platform::Refusal opened = writer.Open(path);
  FailureCode code = opened.code;
  if (!code) code = writer.Write(bytes);
  if (!code) code = writer.Close();
  return {code.Number(), writer.Durable(), writer.Damaged(), opened.reason};
}

// Runs `work` in a child process; its result (0..255), or 1000 + the signal
// that ended it.
int InChild(const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) _exit(work());
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

bool BecomeNobody() {
  return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
         setresuid(kNobody, kNobody, kNobody) == 0;
}

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) ADD_FAILURE() << "lstat " << path;
  return status;
}

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char bytes[256];
    while (std::fgets(bytes, sizeof bytes, pipe) != nullptr) output += bytes;
    pclose(pipe);
  }
  return output;
}

class FileWriterTest : public ::testing::Test {
 protected:
  FileWriterTest() : temporary_("tirvo-writer"), directory_(temporary_.Path().string()) {
    // A plain user must reach the files for the tests that become one.
    chmod(directory_.c_str(), 0755);
  }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }
  void Store(const std::string& name, const std::string& bytes) const {
    testing_support::WriteFileBytes(PathOf(name), bytes);
  }
  std::string Load(const std::string& name) const {
    return testing_support::ReadFileBytes(PathOf(name));
  }
  // Every name in the directory and its subdirectories, relative to it.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(directory_)) {
      names.insert(fs::relative(entry.path(), directory_).string());
    }
    return names;
  }

  testing_support::TemporaryDirectory temporary_;
  std::string directory_;
};

// ------------------------------------------------------------ faults made through the seam

int failWith = 0;
int pwriteCalls = 0;

int FsyncFailingOnDirectories(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) return errno = EIO, -1;
  return ::fsync(fd);
}
int OpenatWithoutUnnamedFiles(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) return errno = EOPNOTSUPP, -1;
  return ::openat(directory, name, flags, mode);
}
int OpenatFailingOnReadableDirectories(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_PATH) == 0 && (flags & O_DIRECTORY) != 0) return errno = failWith, -1;
  return ::openat(directory, name, flags, mode);
}
ssize_t ListingAnAcl(int, char* names, std::size_t size) {
  static constexpr char kList[] = "system.posix_acl_access";
  if (size == 0) return sizeof kList;
  std::copy(kList, kList + sizeof kList, names);
  return sizeof kList;
}
ssize_t GettingAnAcl(int, const char*, void* value, std::size_t size) {
  if (size > 0) static_cast<char*>(value)[0] = 2;
  return 1;
}
ssize_t PwriteFailingAfterAPart(int fd, const void* bytes, std::size_t count, off_t offset) {
  if (pwriteCalls++ > 0) return errno = failWith, -1;
  return ::pwrite(fd, bytes, std::min<std::size_t>(count, 5), offset);
}

TEST_F(FileWriterTest, FaultsEndInTheOldFileOrTheWholeNewOne) {
  enum class Disk { old, fresh, mixed, nothing };
  using Install = void (*)(SystemCalls&);
  struct Case {
    const char* what;
    bool exists;
    bool linked;  // a second hard link: written in place
    Install install;
    int error;
    int code;
    Disk disk;
    bool sameFile;  // the old file's inode holds the result
    bool durable;
    bool damaged;
  };
  const Case cases[] = {
      {"directory sync fails after the rename", true, false,
       [](SystemCalls& c) { c.fsync = FsyncFailingOnDirectories; }, EIO, 0, Disk::fresh, false,
       false, false},
      {"no unnamed files: a named one", true, false,
       [](SystemCalls& c) { c.openat = OpenatWithoutUnnamedFiles; }, 0, 0, Disk::fresh, false, true,
       false},
      {"named new file, disk full", true, false,
       [](SystemCalls& c) {
         c.openat = OpenatWithoutUnnamedFiles;
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
       },
       0, 61, Disk::old, true, true, false},
      {"unnamed new file, size limit", true, false,
       [](SystemCalls& c) {
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = EFBIG, -1; };
       },
       0, 61, Disk::old, true, true, false},
      {"no descriptor for the directory", true, false,
       [](SystemCalls& c) { c.openat = OpenatFailingOnReadableDirectories; }, EMFILE, 67, Disk::old,
       true, true, false},
      {"naming the new file fails", false, false,
       [](SystemCalls& c) {
         c.linkat = [](int, const char*, int, const char*, int) { return errno = EDQUOT, -1; };
       },
       0, 61, Disk::nothing, false, true, false},
      {"the ACL cannot be carried: in place", true, false,
       [](SystemCalls& c) {
         c.flistxattr = ListingAnAcl;
         c.fgetxattr = GettingAnAcl;
         c.fsetxattr = [](int, const char*, const void*, std::size_t, int) {
           return errno = EPERM, -1;
         };
       },
       0, 0, Disk::fresh, true, true, false},
      {"the owner cannot be given: in place", true, false,
       [](SystemCalls& c) { c.fchown = [](int, uid_t, gid_t) { return errno = EPERM, -1; }; }, 0, 0,
       Disk::fresh, true, true, false},
      {"the rename is refused (sticky): in place", true, false,
       [](SystemCalls& c) {
         c.renameat = [](int, const char*, int, const char*) { return errno = EPERM, -1; };
       },
       0, 0, Disk::fresh, true, true, false},
      {"the rename of a new name is refused", false, false,
       [](SystemCalls& c) {
         c.renameat = [](int, const char*, int, const char*) { return errno = EPERM, -1; };
       },
       0, 70, Disk::nothing, false, true, false},
      {"in place, disk full", true, true,
       [](SystemCalls& c) { c.fallocate = [](int, off_t, off_t) { return errno = ENOSPC, -1; }; },
       0, 61, Disk::old, true, true, false},
      {"in place, quota", true, true,
       [](SystemCalls& c) { c.fallocate = [](int, off_t, off_t) { return errno = EDQUOT, -1; }; },
       0, 61, Disk::old, true, true, false},
      {"in place, size limit", true, true,
       [](SystemCalls& c) { c.fallocate = [](int, off_t, off_t) { return errno = EFBIG, -1; }; }, 0,
       61, Disk::old, true, true, false},
      {"in place, no reservation possible", true, true,
       [](SystemCalls& c) {
         c.fallocate = [](int, off_t, off_t) { return errno = EOPNOTSUPP, -1; };
       },
       0, 0, Disk::fresh, true, true, false},
      {"in place, I/O error half way", true, true,
       [](SystemCalls& c) { c.pwrite = PwriteFailingAfterAPart; }, EIO, 57, Disk::mixed, true, true,
       true},
      {"in place, sync fails", true, true,
       [](SystemCalls& c) { c.fsync = [](int) { return errno = EIO, -1; }; }, 0, 57, Disk::mixed,
       true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(directory_);
    fs::create_directory(directory_);
    std::set<std::string> names = {"games.dta"};
    if (c.exists) Store("games.dta", kOld);
    if (c.linked) {
      fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
      names.insert("other.dta");
    }
    const ino_t before = c.exists ? StatusOf(PathOf("games.dta")).st_ino : 0;
    failWith = c.error;
    pwriteCalls = 0;
    Outcome outcome{};
    {
      ScopedSystemCalls seam;
      c.install(seam.Calls());
      outcome = Save(PathOf("games.dta"), kNew);
    }
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.durable, c.durable);
    EXPECT_EQ(outcome.damaged, c.damaged);
    switch (c.disk) {
      case Disk::old:
        EXPECT_EQ(Load("games.dta"), kOld);
        break;
      case Disk::fresh:
        EXPECT_EQ(Load("games.dta"), kNew);
        break;
      case Disk::mixed:
        break;  // what an I/O error leaves is the device's to say
      case Disk::nothing:
        names.clear();
        break;
    }
    if (c.exists) {
      EXPECT_EQ(StatusOf(PathOf("games.dta")).st_ino == before, c.sameFile);
    }
    if (c.linked && c.disk != Disk::mixed) {
      EXPECT_EQ(Load("other.dta"), Load("games.dta"));
    }
    EXPECT_EQ(Entries(), names);
  }
}

// ------------------------------------------------------------ the two kinds of new file

TEST_F(FileWriterTest, ANamedNewFileIsLockedWhileWrittenAndGoneAfter) {
  ScopedSystemCalls seam;
  seam.Calls().openat = OpenatWithoutUnnamedFiles;
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "abandoned");
    Store("games.dta", kOld);
    {
      FileWriter writer;
      ASSERT_EQ(writer.Open(PathOf("games.dta")).code.Number(), 0);
      ASSERT_EQ(writer.Write(kNew).Number(), 0);
      const std::set<std::string> during = Entries();
      ASSERT_EQ(during.size(), 2u);
      const std::string named = *during.begin();
      EXPECT_EQ(named.rfind(".tirvo-save-", 0), 0u) << named;
      const int other = ::open(PathOf(named).c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
      ::close(other);
      if (commit) {
        EXPECT_EQ(writer.Close().Number(), 0);
      }
    }
    EXPECT_EQ(Load("games.dta"), commit ? kNew : kOld);
    EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
  }
}

int RenameKillingTheSave(int, const char*, int, const char*) {
  _exit(0);
}
// A killed save that never looked for leftovers itself.
int OpenatWithoutTheSweep(int directory, const char* name, int flags, mode_t mode) {
  const bool listing = (flags & O_TMPFILE) != O_TMPFILE && (flags & O_PATH) == 0;
  if (listing && (flags & O_DIRECTORY) != 0) return errno = EACCES, -1;
  return ::openat(directory, name, flags, mode);
}
int OpenatWithoutTheSweepOrUnnamedFiles(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) return errno = EOPNOTSUPP, -1;
  return OpenatWithoutTheSweep(directory, name, flags, mode);
}
int XattrUnsupported(int, const char*, const void*, std::size_t, int) {
  return errno = ENOTSUP, -1;
}

// The mark a save sets on its new file: the name it has while written.
bool MarkAsItsOwn(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return ::setxattr(path.c_str(), "user.tirvo.unfinished-save", name.data(), name.size(), 0) == 0;
}

// A save removes what a killed save left beside the file, and nothing that
// only looks like it: a player's own file of a name with the same start, of
// the very pattern, another user's, or one another save is writing.
TEST_F(FileWriterTest, ASaveRemovesOnlyTheLeftoversOfKilledSaves) {
  Store("probe", "");
  if (::setxattr(PathOf("probe").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  fs::remove(PathOf("probe"));
  // Leftovers as killed saves leave them: a named new file killed while
  // written, and an unnamed one killed between getting its name and the
  // rename; and one where the file system keeps no attributes.
  const std::string path = PathOf("games.dta");
  const auto killedSave = [&](void (*install)(SystemCalls&)) {
    return InChild([&] {
      install(TheSystemCalls());
      FileWriter writer;
      if (writer.Open(path).code.Number() != 0 || writer.Write(kNew).Number() != 0) return 1;
      writer.Commit();
      _exit(0);
    });
  };
  Store("games.dta", kOld);
  ASSERT_EQ(killedSave([](SystemCalls& c) {
              c.openat = OpenatWithoutTheSweepOrUnnamedFiles;
              c.fsync = [](int) -> int { _exit(0); };
            }),
            0);
  ASSERT_EQ(killedSave([](SystemCalls& c) {
              c.openat = OpenatWithoutTheSweep;
              c.renameat = RenameKillingTheSave;
            }),
            0);
  std::set<std::string> leftovers = Entries();
  leftovers.erase("games.dta");
  ASSERT_EQ(leftovers.size(), 2u) << testing::PrintToString(leftovers);
  ASSERT_EQ(killedSave([](SystemCalls& c) {
              c.openat = OpenatWithoutTheSweepOrUnnamedFiles;
              c.fsetxattr = XattrUnsupported;
              c.fsync = [](int) -> int { _exit(0); };
            }),
            0);
  std::set<std::string> unmarked = Entries();
  for (const std::string& name : leftovers) unmarked.erase(name);
  unmarked.erase("games.dta");
  ASSERT_EQ(unmarked.size(), 1u);

  Store(".tirvo-save-mygames.dta", "the player's");
  Store(".tirvo-save-ABCDEF", "the player's, of the very pattern");
  // A marked file of the pattern that another save is writing, and one of
  // another user's.
  Store(".tirvo-save-Held01", "being written by another save");
  ASSERT_TRUE(MarkAsItsOwn(PathOf(".tirvo-save-Held01")));
  const int held = ::open(PathOf(".tirvo-save-Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  std::set<std::string> kept = {"games.dta", ".tirvo-save-mygames.dta", ".tirvo-save-ABCDEF",
                                ".tirvo-save-Held01", *unmarked.begin()};
  if (geteuid() == 0) {
    Store(".tirvo-save-Other1", "another user's");
    ASSERT_TRUE(MarkAsItsOwn(PathOf(".tirvo-save-Other1")));
    ASSERT_EQ(chown(PathOf(".tirvo-save-Other1").c_str(), kNobody, kNobody), 0);
    kept.insert(".tirvo-save-Other1");
  }
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    ScopedSystemCalls seam;
    if (!unnamed) seam.Calls().openat = OpenatWithoutUnnamedFiles;
    EXPECT_EQ(Save(path, kNew).code, 0);
    EXPECT_EQ(Entries(), kept);
    EXPECT_EQ(Load("games.dta"), kNew);
  }
  // The player's file of the very pattern was saved as any other, and
  // carries no mark for a later save to take it by.
  EXPECT_EQ(Save(PathOf(".tirvo-save-ABCDEF"), kNew).code, 0);
  EXPECT_EQ(Save(path, kOld).code, 0);
  EXPECT_EQ(Load(".tirvo-save-ABCDEF"), kNew);
  EXPECT_EQ(Entries(), kept);
  ::close(held);
}

int RenameThenKilled(int fromDirectory, const char* from, int toDirectory, const char* to) {
  ::renameat(fromDirectory, from, toDirectory, to);
  _exit(0);
}

// A save killed right after its rename leaves the complete file with the
// mark of its new file still on it; saved under a name of the temporaries'
// pattern, the next save in the folder must still take it for no leftover.
TEST_F(FileWriterTest, ACompleteFileNamedLikeATemporaryOutlivesTheSweep) {
  Store("probe", "");
  if (::setxattr(PathOf("probe").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  fs::remove(PathOf("probe"));
  const std::string saved = PathOf(".tirvo-save-Lotto1");
  std::string games;
  for (int game = 0; game < 100; ++game) games += kNew;
  for (bool unnamed : {true, false}) {
    for (bool existed : {false, true}) {
      SCOPED_TRACE(testing::Message() << (unnamed ? "unnamed" : "named") << " new file, "
                                      << (existed ? "over a file" : "a new name"));
      fs::remove_all(directory_);
      fs::create_directory(directory_);
      if (existed) Store(".tirvo-save-Lotto1", kOld);
      ASSERT_EQ(InChild([&] {
                  if (!unnamed) TheSystemCalls().openat = OpenatWithoutUnnamedFiles;
                  TheSystemCalls().renameat = RenameThenKilled;
                  return Save(saved, games).code + 1;
                }),
                0);
      ASSERT_TRUE(Load(".tirvo-save-Lotto1") == games) << "the killed save did not complete";
      EXPECT_EQ(Save(PathOf("games.dta"), kNew).code, 0);
      EXPECT_EQ(Entries(), (std::set<std::string>{".tirvo-save-Lotto1", "games.dta"}));
      EXPECT_TRUE(Load(".tirvo-save-Lotto1") == games) << "the saved file was swept";
    }
  }
}

// The mark a save killed after its rename leaves on the file names that
// save's new file. The next save over the file carries the file's attributes
// to its own new file; if the mark came along, a kill of that save would
// leave a new file marked under another name, which no sweep takes.
TEST_F(FileWriterTest, ASaveOverAFileStillMarkedLeavesOnlyLeftoversTheSweepTakes) {
  Store("probe", "");
  if (::setxattr(PathOf("probe").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  fs::remove(PathOf("probe"));
  const std::string path = PathOf("games.dta");
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed new files" : "named new files");
    fs::remove_all(directory_);
    fs::create_directory(directory_);
    Store("games.dta", kOld);
    const auto install = [unnamed] {
      if (!unnamed) TheSystemCalls().openat = OpenatWithoutUnnamedFiles;
    };
    ASSERT_EQ(InChild([&] {
                install();
                TheSystemCalls().renameat = RenameThenKilled;
                return Save(path, kNew).code + 1;
              }),
              0);
    ASSERT_GT(::getxattr(path.c_str(), "user.tirvo.unfinished-save", nullptr, 0), 0)
        << "the killed save left no mark on the file";
    // Killed where its new file has a name and all its bytes.
    ASSERT_EQ(InChild([&] {
                install();
                TheSystemCalls().renameat = RenameKillingTheSave;
                return Save(path, kOld).code + 1;
              }),
              0);
    ASSERT_EQ(Entries().size(), 2u) << testing::PrintToString(Entries());
    EXPECT_EQ(Save(path, kOld).code, 0);
    EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
    EXPECT_EQ(Load("games.dta"), kOld);
    EXPECT_LT(::getxattr(path.c_str(), "user.tirvo.unfinished-save", nullptr, 0), 0);
  }
}

// ------------------------------------------------------------ a write in place killed at any step

// Saved files as the program writes them: a heading, then one quoted game
// per line.
std::string SavedGames(const std::string& heading, int games) {
  std::string bytes = heading + "\r\n";
  for (int game = 1; game <= games; ++game) {
    bytes += "\"   " + std::to_string(game) + "  " + std::to_string(game + 40) + "\"\r\n";
  }
  return bytes;
}

// The file as the view and the check read it: the heading line, then the
// text of every line that holds a double quote; nothing for a file whose
// heading line is blank, the mark of a save that did not finish.
std::optional<std::vector<std::string>> AsRead(const std::string& bytes) {
  std::vector<std::string> read;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string line = bytes.substr(at, end - at);
    if (end < bytes.size() && !line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (read.empty()) {
      if (line.find_first_not_of(' ') == std::string::npos) return std::nullopt;
      read.push_back(line);
    } else if (const std::size_t quote = line.find('"'); quote != std::string::npos) {
      read.push_back(line.substr(quote + 1, line.find('"', quote + 1) - quote - 1));
    }
  }
  return read;
}

enum class Fault { none, kill, shortThenKill, shortWrite };
Fault fault = Fault::none;
int faultAt = 0;  // the call of the write in place that meets the fault
int calls = 0;

bool AtTheFault() {
  return ++calls == faultAt;
}
ssize_t PwriteAtFault(int fd, const void* bytes, std::size_t count, off_t offset) {
  if (AtTheFault() && fault != Fault::none) {
    if (fault == Fault::kill) _exit(0);
    const ssize_t part = ::pwrite(fd, bytes, std::max<std::size_t>(1, count / 2), offset);
    if (fault == Fault::shortThenKill) _exit(0);
    return part;
  }
  return ::pwrite(fd, bytes, count, offset);
}
int FsyncAtFault(int fd) {
  if (AtTheFault() && (fault == Fault::kill || fault == Fault::shortThenKill)) _exit(0);
  return ::fsync(fd);
}
int FtruncateAtFault(int fd, off_t length) {
  if (AtTheFault() && (fault == Fault::kill || fault == Fault::shortThenKill)) _exit(0);
  return ::ftruncate(fd, length);
}
int FallocateAtFault(int fd, off_t offset, off_t length) {
  if (AtTheFault() && (fault == Fault::kill || fault == Fault::shortThenKill)) _exit(0);
  return ::fallocate(fd, 0, offset, length);
}

// A save killed at any call of a write in place, even half way through a
// write, leaves a file that the view reads as the old games, the new ones,
// or an unfinished save, never a mix that looks whole; a short write is
// made good.
TEST_F(FileWriterTest, AWriteInPlaceKilledAtAnyStepNeverLooksWholeWhenItIsNot) {
  struct Case {
    const char* what;
    std::string old;
    std::string fresh;
  };
  const Case cases[] = {
      {"10 games over 100", SavedGames(" 100          10 ", 100),
       SavedGames(" 49            6 ", 10)},
      {"100 games over 10", SavedGames(" 49            6 ", 10),
       SavedGames(" 100          10 ", 100)},
  };
  const std::string path = PathOf("games.dta");
  const auto save = [&](const std::string& bytes, Fault planted, int at) {
    fault = planted;
    faultAt = at;
    calls = 0;
    return InChild([&] {
      SystemCalls& c = TheSystemCalls();
      c.pwrite = PwriteAtFault;
      c.fsync = FsyncAtFault;
      c.ftruncate = FtruncateAtFault;
      c.fallocate = FallocateAtFault;
      const int code = Save(path, bytes).code;
      return code == 0 ? 100 + std::min(calls, 99) : code;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store("games.dta", c.old);
    fs::remove(PathOf("other.dta"));
    fs::create_hard_link(path, PathOf("other.dta"));
    const int whole = save(c.fresh, Fault::none, 0);
    ASSERT_GT(whole, 100) << "the undisturbed save failed";
    ASSERT_EQ(Load("games.dta"), c.fresh);
    const int steps = whole - 100;
    int unfinished = 0;
    for (Fault planted : {Fault::kill, Fault::shortThenKill, Fault::shortWrite}) {
      for (int at = 1; at <= steps; ++at) {
        SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(planted) << " at call "
                                        << at << " of " << steps);
        Store("games.dta", c.old);
        const int result = save(c.fresh, planted, at);
        const std::string bytes = Load("games.dta");
        if (planted == Fault::shortWrite) {
          EXPECT_GT(result, 100);
          EXPECT_EQ(bytes, c.fresh);
          continue;
        }
        EXPECT_EQ(result, 0);  // killed
        const std::optional<std::vector<std::string>> read = AsRead(bytes);
        if (!read) {
          ++unfinished;
          continue;
        }
        EXPECT_TRUE(read == AsRead(c.old) || read == AsRead(c.fresh))
            << testing::PrintToString(bytes);
      }
    }
    EXPECT_GT(unfinished, 0);
  }
}

// The writes and syncs of a write in place, in order: what a kill cannot
// show, since the page cache outlives the process.
std::vector<std::string> inPlaceCalls;

ssize_t PwriteNoted(int fd, const void* bytes, std::size_t count, off_t offset) {
  inPlaceCalls.push_back("write at " + std::to_string(offset) + ": " +
                         std::string(static_cast<const char*>(bytes), count));
  return ::pwrite(fd, bytes, count, offset);
}
int FsyncNoted(int fd) {
  inPlaceCalls.emplace_back("sync");
  return ::fsync(fd);
}
int FtruncateNoted(int fd, off_t length) {
  inPlaceCalls.push_back("cut to " + std::to_string(length));
  return ::ftruncate(fd, length);
}

// Each step is on the disk before the next begins: the heading emptied, the
// rest over the old games and a blank line over what they held beyond it,
// the heading but its first byte, that byte, the cut.
TEST_F(FileWriterTest, AWriteInPlaceSyncsEachStepBeforeTheNext) {
  const std::string old = "old heading\r\n\"a longer old game\"\r\n";
  const std::string fresh = "new heading\r\n\"a game\"\r\n";
  Store("games.dta", old);
  fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
  inPlaceCalls.clear();
  {
    ScopedSystemCalls seam;
    seam.Calls().pwrite = PwriteNoted;
    seam.Calls().fsync = FsyncNoted;
    seam.Calls().ftruncate = FtruncateNoted;
    ASSERT_EQ(Save(PathOf("games.dta"), fresh).code, 0);
  }
  EXPECT_EQ(Load("games.dta"), fresh);
  const std::vector<std::string> expected = {
      "write at 0: \n          \r\n",
      "sync",
      "write at 13: \"a game\"\r\n",
      "write at 23: " + std::string(9, ' '),
      "write at 32: \r\n",
      "sync",
      "write at 1: ew heading\r\n",
      "sync",
      "write at 0: n",
      "sync",
      "cut to 23",
      "sync",
  };
  EXPECT_EQ(inPlaceCalls, expected);
}

// ------------------------------------------------------------ saves of one file at once

// Two saves of a file with two names, started at the same moment, again and
// again: they take turns, and the file always holds one save's bytes.
TEST_F(FileWriterTest, ConcurrentSavesOfAHardLinkedFileTakeTurns) {
  const std::string many = SavedGames(" 49            6 ", 100);
  const std::string few = SavedGames(" 49            6 ", 10);
  const std::string path = PathOf("H.dta");
  Store("H.dta", SavedGames(" 100          10 ", 20));
  fs::create_hard_link(path, PathOf("H2.dta"));
  int mixed = 0;
  for (int round = 0; round < 50; ++round) {
    int start[2];
    ASSERT_EQ(pipe2(start, O_CLOEXEC), 0);
    pid_t savers[2];
    for (int saver = 0; saver < 2; ++saver) {
      savers[saver] = fork();
      if (savers[saver] == 0) {
        char go;
        ::close(start[1]);
        if (::read(start[0], &go, 1) != 0) _exit(98);
        _exit(Save(path, saver == 0 ? many : few).code);
      }
    }
    ::close(start[0]);
    ::close(start[1]);  // both go
    for (pid_t saver : savers) {
      int status = 0;
      ASSERT_EQ(waitpid(saver, &status, 0), saver);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string bytes = Load("H.dta");
    mixed += bytes != many && bytes != few;
    EXPECT_EQ(Load("H2.dta"), bytes);
  }
  EXPECT_EQ(mixed, 0);
}

// The lock is the file's while it is written, and free once the save is
// committed, though the channel may stay open long after.
TEST_F(FileWriterTest, ASaveHoldsTheFileUntilItsCommitOnly) {
  const auto lockable = [&] {
    const int other = ::open(PathOf("games.dta").c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = ::flock(other, LOCK_EX | LOCK_NB) == 0;
    ::close(other);
    return free;
  };
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "in place" : "replaced");
    fs::remove_all(directory_);
    fs::create_directory(directory_);
    Store("games.dta", kOld);
    if (linked) fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
    FileWriter writer;
    ASSERT_EQ(writer.Open(PathOf("games.dta")).code.Number(), 0);
    ASSERT_EQ(writer.Write(kNew).Number(), 0);
    EXPECT_FALSE(lockable());
    ASSERT_EQ(writer.Commit().Number(), 0);
    EXPECT_TRUE(lockable());
    EXPECT_EQ(Load("games.dta"), kNew);
  }
}

int noLocks = 0;  // the errno of every flock

// Where the file system keeps no locks, a save over a file goes without
// one, and the sweep, unable to lock a leftover, leaves it.
TEST_F(FileWriterTest, WithoutLocksASaveGoesOnAndTheSweepTakesNothing) {
  for (int error : {ENOLCK, EOPNOTSUPP, EINVAL}) {
    for (bool linked : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::strerror(error) << (linked ? ", in place" : ""));
      fs::remove_all(directory_);
      fs::create_directory(directory_);
      Store("games.dta", kOld);
      if (linked) fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
      Store(".tirvo-save-Left01", "a killed save's");
      const bool marked = MarkAsItsOwn(PathOf(".tirvo-save-Left01"));
      ScopedSystemCalls seam;
      noLocks = error;
      seam.Calls().flock = [](int, int) { return errno = noLocks, -1; };
      EXPECT_EQ(Save(PathOf("games.dta"), kNew).code, 0);
      EXPECT_EQ(Load("games.dta"), kNew);
      if (linked) {
        EXPECT_EQ(Load("other.dta"), kNew);
      }
      if (marked) {
        EXPECT_EQ(Load(".tirvo-save-Left01"), "a killed save's");
      }
    }
  }
}

int lockedSignal = -1;   // the rename save says here that it holds the lock
int waitingSignal = -1;  // the save in place says here that it waits
int waitingHeard = -1;   // where the rename save hears that
bool toldOfTheLock = false;

int FlockTellingOfTheLock(int fd, int operation) {
  const int result = ::flock(fd, operation);
  if (result == 0 && !toldOfTheLock && (operation & LOCK_EX) != 0) {
    toldOfTheLock = true;
    if (::write(lockedSignal, "l", 1) != 1) _exit(97);
  }
  return result;
}
// The rename save goes on only once the other save waits for its lock.
int FsyncWaitingForTheOther(int fd) {
  char heard;
  if (waitingHeard >= 0 && ::read(waitingHeard, &heard, 1) == 1) waitingHeard = -1;
  return ::fsync(fd);
}
int FlockTellingOfTheWait(int fd, int operation) {
  const int result = ::flock(fd, operation);
  if (result != 0 && errno == EWOULDBLOCK && waitingSignal >= 0) {
    const int saved = errno;
    if (::write(std::exchange(waitingSignal, -1), "w", 1) != 1) _exit(97);
    errno = saved;
  }
  return result;
}
int OpenatThatCannotCreate(int directory, const char* name, int flags, mode_t mode) {
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) return errno = EACCES, -1;
  return ::openat(directory, name, flags, mode);
}

// A save in place that waited while another save replaced the file writes
// the file that has the name now, not the one it waited for.
TEST_F(FileWriterTest, ASaveThatWaitedForAReplacementWritesTheNewFile) {
  const std::string path = PathOf("games.dta");
  const std::string replacing = SavedGames(" 49            6 ", 100);
  const std::string inPlace = SavedGames(" 49            6 ", 10);
  Store("games.dta", SavedGames(" 100          10 ", 20));
  int locked[2];
  int waiting[2];
  ASSERT_EQ(pipe2(locked, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(waiting, O_CLOEXEC), 0);
  const pid_t replacer = fork();
  if (replacer == 0) {
    lockedSignal = locked[1];
    waitingHeard = waiting[0];
    TheSystemCalls().flock = FlockTellingOfTheLock;
    TheSystemCalls().fsync = FsyncWaitingForTheOther;
    _exit(Save(path, replacing).code);
  }
  const pid_t writer = fork();
  if (writer == 0) {
    char heard;
    if (::read(locked[0], &heard, 1) != 1) _exit(98);
    waitingSignal = waiting[1];
    TheSystemCalls().flock = FlockTellingOfTheWait;
    // No new file can be made: the save writes in place.
    TheSystemCalls().openat = OpenatThatCannotCreate;
    _exit(Save(path, inPlace).code);
  }
  for (pid_t saver : {replacer, writer}) {
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  for (int end : {locked[0], locked[1], waiting[0], waiting[1]}) ::close(end);
  EXPECT_EQ(Load("games.dta"), inPlace);
}

// ------------------------------------------------------------ faults made for real

TEST_F(FileWriterTest, ASymbolicLinkIsFollowedOnlyWhereTheProtectedLinksRuleAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  Store("victim.dta", kOld);
  struct Case {
    const char* what;
    mode_t directoryMode;
    uid_t directoryOwner;
    uid_t linkOwner;
    const char* linkTo;
    const char* saveAs;  // inside the directory
    int code;
  };
  const Case cases[] = {
      {"another user's link, sticky and world-writable", 01777, 0, kNobody, "../victim.dta",
       "link.dta", 70},
      {"another user's dangling link there", 01777, 0, kNobody, "../made.dta", "link.dta", 70},
      {"another user's link to a directory there", 01777, 0, kNobody, "..", "link/victim.dta", 70},
      {"this user's link there", 01777, 0, 0, "../victim.dta", "link.dta", 0},
      {"the directory owner's link there", 01777, kNobody, kNobody, "../victim.dta", "link.dta", 0},
      {"another user's link, sticky only", 01755, 0, kNobody, "../victim.dta", "link.dta", 0},
      {"another user's link, world-writable only", 0777, 0, kNobody, "../victim.dta", "link.dta",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store("victim.dta", kOld);
    fs::create_directory(PathOf("shared"));
    ASSERT_EQ(chown(PathOf("shared").c_str(), c.directoryOwner, c.directoryOwner), 0);
    ASSERT_EQ(chmod(PathOf("shared").c_str(), c.directoryMode), 0);
    fs::create_symlink(c.linkTo, PathOf("shared/link"));
    fs::create_symlink(c.linkTo, PathOf("shared/link.dta"));
    ASSERT_EQ(lchown(PathOf("shared/link").c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(lchown(PathOf("shared/link.dta").c_str(), c.linkOwner, c.linkOwner), 0);
    EXPECT_EQ(Save(PathOf("shared/") + c.saveAs, kNew).code, c.code);
    const bool followed = c.code == 0;
    EXPECT_EQ(Load("victim.dta"), followed ? kNew : kOld);
    EXPECT_FALSE(!followed && fs::exists(PathOf("made.dta")));
    fs::remove_all(PathOf("shared"));
    fs::remove(PathOf("made.dta"));
  }
}

// The kernel's files are no files to save to, whoever asks: nothing of them
// is opened for writing, and a refusal says nothing of damage.
TEST_F(FileWriterTest, AFileOfAPseudoFileSystemIsRefusedUntouched) {
  const std::string before = testing_support::ReadFileBytes("/proc/self/comm");
  for (const char* path : {"/proc/self/status", "/proc/self/comm", "/proc/self/new.dta"}) {
    SCOPED_TRACE(path);
    const Outcome outcome = Save(path, kNew);
    EXPECT_EQ(outcome.code, 75);
    EXPECT_EQ(outcome.reason, platform::Reason::kernelFileSystem);
    EXPECT_FALSE(outcome.damaged);
  }
  EXPECT_EQ(testing_support::ReadFileBytes("/proc/self/comm"), before);
}

// Codes keep the meaning of the table: what is no file to save to is 75,
// what no one may write is 70, and the reason says which case it is.
TEST_F(FileWriterTest, ARefusedNameCarriesItsReason) {
  fs::create_directory(PathOf("folder"));
  Store("plain.dta", kOld);
  Store("locked.dta", kOld);
  ASSERT_EQ(chmod(PathOf("locked.dta").c_str(), 0444), 0);
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  fs::create_directory_symlink("/", PathOf("root"));
  struct Case {
    std::string name;
    int code;
    platform::Reason reason;
  };
  using platform::Reason;
  // A plain user is refused by the system itself, root by the writer.
  const Reason noOneMayWrite = geteuid() == 0 ? Reason::writeProtected : Reason::ofTheCode;
  const Case cases[] = {
      {"folder", 75, Reason::directory},     {"folder/", 75, Reason::directory},
      {"folder/.", 75, Reason::directory},   {"root", 75, Reason::directory},
      {"plain.dta/", 75, Reason::ofTheCode}, {"missing/.", 75, Reason::ofTheCode},
      {"pipe", 75, Reason::ofTheCode},       {"locked.dta", 70, noOneMayWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Save(PathOf(c.name), kNew);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.reason, c.reason);
  }
  EXPECT_EQ(Load("locked.dta"), kOld);
}

// A plain user in a shared sticky directory may write another's file that
// grants it, though the directory refuses to let it be replaced.
TEST_F(FileWriterTest, InAStickyDirectoryAnotherUsersFileIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become a plain user";
  ASSERT_EQ(chmod(directory_.c_str(), 01777), 0);
  struct Case {
    const char* what;
    mode_t mode;
    int code;
  };
  const Case cases[] = {{"writable for all", 0666, 0}, {"writable for its owner", 0644, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store("games.dta", kOld);
    ASSERT_EQ(chmod(PathOf("games.dta").c_str(), c.mode), 0);
    const ino_t before = StatusOf(PathOf("games.dta")).st_ino;
    const std::string path = PathOf("games.dta");
    EXPECT_EQ(InChild([&] { return BecomeNobody() ? Save(path, kNew).code : 99; }), c.code);
    EXPECT_EQ(Load("games.dta"), c.code == 0 ? kNew : kOld);
    const struct stat after = StatusOf(PathOf("games.dta"));
    EXPECT_EQ(after.st_ino, before);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
  }
  // A name of its own there is made as any new file.
  const std::string fresh = PathOf("fresh.dta");
  EXPECT_EQ(InChild([&] { return BecomeNobody() ? Save(fresh, kNew).code : 99; }), 0);
  EXPECT_EQ(StatusOf(fresh).st_uid, kNobody);
  // A directory it may write but not read: saved, but not known to be on disk.
  fs::create_directory(PathOf("drop"));
  ASSERT_EQ(chmod(PathOf("drop").c_str(), 0733), 0);
  const std::string dropped = PathOf("drop/x.dta");
  EXPECT_EQ(InChild([&] {
              if (!BecomeNobody()) return 99;
              const Outcome outcome = Save(dropped, kNew);
              return outcome.code == 0 && outcome.durable ? 98 : outcome.code;
            }),
            0);
  EXPECT_EQ(Load("drop/x.dta"), kNew);
}

TEST_F(FileWriterTest, AReplacedFileKeepsItsAclAndAttributes) {
  if (Shell("command -v setfacl").empty()) GTEST_SKIP() << "setfacl is missing (package acl)";
  const std::string file = PathOf("games.dta");
  const std::string getfacl = "getfacl -cp " + file + " 2>&1";
  Store("games.dta", kOld);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw " + file).c_str()), 0);
  ASSERT_EQ(::setxattr(file.c_str(), "user.note", "kept", 4, 0), 0);
  const std::string acl = Shell(getfacl);
  ASSERT_NE(acl.find("user:nobody:rw-"), std::string::npos) << acl;
  const mode_t mode = StatusOf(file).st_mode & 0777;

  EXPECT_EQ(Save(file, kNew).code, 0);
  EXPECT_EQ(Load("games.dta"), kNew);
  EXPECT_EQ(Shell(getfacl), acl);
  EXPECT_EQ(StatusOf(file).st_mode & 0777, mode);  // the mask, not widened
  char note[8] = {};
  EXPECT_EQ(::getxattr(file.c_str(), "user.note", note, sizeof note), 4);
  EXPECT_STREQ(note, "kept");
  EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});

  // A directory's default ACL gives a new file no entries the old one lacked.
  Store("plain.dta", kOld);
  ASSERT_EQ(chmod(PathOf("plain.dta").c_str(), 0600), 0);
  ASSERT_EQ(std::system(("setfacl -d -m u:nobody:rwx " + directory_).c_str()), 0);
  EXPECT_EQ(Save(PathOf("plain.dta"), kNew).code, 0);
  EXPECT_EQ(Shell("getfacl -cp " + PathOf("plain.dta")), "user::rw-\ngroup::---\nother::---\n\n");
}

// A new file is created as a plain create makes one: the umask, or the
// directory's default ACL, decides its permissions, never the save.
TEST_F(FileWriterTest, ANewFileGetsWhatAPlainCreateGives) {
  if (Shell("command -v setfacl").empty()) GTEST_SKIP() << "setfacl is missing (package acl)";
  ASSERT_EQ(std::system(("setfacl -d -m u::rw,g::r,o::-,m::rwx " + directory_).c_str()), 0);
  const mode_t mask = ::umask(022);
  const std::string plain =
      Shell("touch " + PathOf("touched") + " && getfacl -cp " + PathOf("touched") + " 2>&1");
  EXPECT_EQ(Save(PathOf("saved.dta"), kNew).code, 0);
  const std::string saved = Shell("getfacl -cp " + PathOf("saved.dta") + " 2>&1");
  ::umask(mask);
  EXPECT_NE(plain.find("other::---"), std::string::npos) << plain;
  EXPECT_EQ(saved, plain);
}

int interruptionsLeft = 0;
// Interrupted by a signal once, then the real call.
int FsyncInterruptedOnce(int fd) {
  if (interruptionsLeft-- > 0) return errno = EINTR, -1;
  return ::fsync(fd);
}
int FallocateInterruptedOnce(int fd, off_t offset, off_t length) {
  if (interruptionsLeft-- > 0) return errno = EINTR, -1;
  return ::fallocate(fd, 0, offset, length);
}
int CloseFailing(int fd) {
  ::close(fd);
  return errno = EIO, -1;
}

// A signal that interrupts a call is no failure of the disk, and once the
// commit has synced every byte a failing close says nothing about them.
TEST_F(FileWriterTest, InterruptedCallsAndALateCloseDoNotFailTheSave) {
  struct Case {
    const char* what;
    bool inPlace;
    void (*fault)(SystemCalls&);
  };
  const Case cases[] = {
      {"fsync interrupted, replaced", false,
       [](SystemCalls& c) { c.fsync = FsyncInterruptedOnce; }},
      {"fsync interrupted, in place", true, [](SystemCalls& c) { c.fsync = FsyncInterruptedOnce; }},
      {"fallocate interrupted, in place", true,
       [](SystemCalls& c) { c.fallocate = FallocateInterruptedOnce; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(directory_);
    fs::create_directory(directory_);
    Store("games.dta", kOld);
    if (c.inPlace) fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
    ScopedSystemCalls scoped;
    c.fault(scoped.Calls());
    interruptionsLeft = 1;
    const Outcome outcome = Save(PathOf("games.dta"), kNew);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.damaged);
    EXPECT_EQ(Load("games.dta"), kNew);
  }
  FileWriter writer;
  ASSERT_EQ(writer.Open(PathOf("late.dta")).code.Number(), 0);
  ASSERT_EQ(writer.Write(kNew).Number(), 0);
  ASSERT_EQ(writer.Commit().Number(), 0);
  ScopedSystemCalls scoped;
  scoped.Calls().close = CloseFailing;
  EXPECT_EQ(writer.Close().Number(), 0);
  EXPECT_EQ(Load("late.dta"), kNew);
}

// A working directory removed under the program holds no new file: the
// save says the directory is missing, whatever the file system answers.
TEST_F(FileWriterTest, ASaveInARemovedWorkingDirectorySaysItIsMissing) {
  const std::string removed = PathOf("gone");
  const int code = InChild([&] {
    if (::mkdir(removed.c_str(), 0755) != 0 || ::chdir(removed.c_str()) != 0 ||
        ::rmdir(removed.c_str()) != 0) {
      return 99;
    }
    return Save("x.dta", kNew).code;
  });
  EXPECT_EQ(code, 76);
  EXPECT_EQ(Entries(), std::set<std::string>{});
  // Refused in a directory that is still there, it is a refusal.
  ScopedSystemCalls seam;
  seam.Calls().openat = [](int directory, const char* name, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) return errno = EPERM, -1;
    return ::openat(directory, name, flags, mode);
  };
  EXPECT_EQ(Save(PathOf("x.dta"), kNew).code, 70);
}

TEST_F(FileWriterTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "written in place" : "replaced");
    fs::remove_all(directory_);
    fs::create_directory(directory_);
    Store("games.dta", kOld);
    if (linked) fs::create_hard_link(PathOf("games.dta"), PathOf("other.dta"));
    const std::string path = PathOf("games.dta");
    const int code = InChild([&] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1024, 1024};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
      return Save(path, std::string(5000, 'x')).code;
    });
    EXPECT_EQ(code, 61);
    EXPECT_EQ(Load("games.dta"), kOld);
    EXPECT_EQ(Entries().size(), linked ? 2u : 1u);
  }
}

// However few descriptors are left, a save either fails before anything
// changes or completes, synced.
TEST_F(FileWriterTest, ShortOfDescriptorsTheSaveFailsBeforeAnythingChanges) {
  const std::string path = PathOf("games.dta");
  bool failed = false;
  bool saved = false;
  for (int extra = 0; extra <= 8 && !saved; ++extra) {
    SCOPED_TRACE(extra);
    Store("games.dta", kOld);
    const int result = InChild([&] {
      const int lowest = ::dup(0);
      ::close(lowest);
      const rlimit limit{static_cast<rlim_t>(lowest + extra), static_cast<rlim_t>(lowest + extra)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 99;
      const Outcome outcome = Save(path, kNew);
      return outcome.code == 0 && !outcome.durable ? 98 : outcome.code;
    });
    ASSERT_TRUE(result == 0 || result == 67) << result;
    EXPECT_EQ(Load("games.dta"), result == 0 ? kNew : kOld);
    EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
    failed = failed || result == 67;
    saved = result == 0;
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace platform
