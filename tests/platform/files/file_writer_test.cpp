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
#include <filesystem>
#include <functional>
#include <set>
#include <string>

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
};

Outcome Save(const std::string& path, const std::string& bytes) {
  FileWriter writer;
  FailureCode code = writer.Open(path);
  if (!code) code = writer.Write(bytes);
  if (!code) code = writer.Close();
  return {code.Number(), writer.Durable(), writer.Damaged()};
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
      ASSERT_EQ(writer.Open(PathOf("games.dta")).Number(), 0);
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

TEST_F(FileWriterTest, ASaveRemovesTheLeftoversNoSaveHolds) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    Store(".tirvo-save-Stale1", "left by a killed save");
    Store(".tirvo-save-Held01", "being written by another save");
    const int held = ::open(PathOf(".tirvo-save-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ScopedSystemCalls seam;
    if (!unnamed) seam.Calls().openat = OpenatWithoutUnnamedFiles;
    EXPECT_EQ(Save(PathOf("games.dta"), kNew).code, 0);
    EXPECT_EQ(Entries(), (std::set<std::string>{".tirvo-save-Held01", "games.dta"}));
    ::close(held);
    fs::remove(PathOf(".tirvo-save-Held01"));
  }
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
  ASSERT_EQ(writer.Open(PathOf("late.dta")).Number(), 0);
  ASSERT_EQ(writer.Write(kNew).Number(), 0);
  ASSERT_EQ(writer.Commit().Number(), 0);
  ScopedSystemCalls scoped;
  scoped.Calls().close = CloseFailing;
  EXPECT_EQ(writer.Close().Number(), 0);
  EXPECT_EQ(Load("late.dta"), kNew);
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
