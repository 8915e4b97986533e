// SPDX-License-Identifier: MIT
#include "platform/channels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/system_calls.h"
#include "platform/files/system_name.h"
#include "platform/pc/failure.h"
#include "platform/pc/host.h"
#include "platform/pc/pc.h"
#include "platform/printer/spooler.h"
#include "support/failure_of.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

namespace platform {
namespace {

using testing_support::FailureOf;

namespace fs = std::filesystem;

// What the fake spooler was given.
struct Paper {
  std::string pending;                // the job being written
  std::vector<std::string> finished;  // jobs handed to the spooler
  // Jobs destroyed without Finish.
  int abandoned = 0;
};

class RecordingJob : public PrintJob {
 public:
  // Each new job starts with an empty `pending`, while `finished` and `abandoned` add up over the
  // whole test.
  explicit RecordingJob(Paper& paper) : paper_(paper) { paper_.pending.clear(); }
  ~RecordingJob() override {
    // Destruction without Finish is the only sign of an abandoned job, so the count is right only
    // once the channel has let go of the job.
    if (!finished_) ++paper_.abandoned;
  }
  void Write(std::string_view bytes) override { paper_.pending.append(bytes); }
  void Finish() override {
    finished_ = true;
    paper_.finished.push_back(paper_.pending);
  }
  bool HandedOver() const override { return false; }

 private:
  // Borrowed from the FakeHost, so what was printed can still be read after the job is gone.
  Paper& paper_;
  bool finished_ = false;
};

// Resolves every name inside the test's directory; keys and time are unused.
class FakeHost : public Host {
 public:
  explicit FakeHost(std::string directory) : directory_(std::move(directory)) {}
  void Present(TextScreen&, bool) override {}
  HostEvent NextEvent(Deadline, Watched) override { return {}; }
  void Beep() override {}
  void StartSound(int, double, int) override {}
  TimeOfDay Now() override { return {}; }
  std::string FileSystemName(const std::string& cp437Name) override {
    return directory_ + "/" + SystemFileName(cp437Name, "home");
  }
  // Every job writes to the same Paper, which is why the jobs of one test can be counted together.
  std::unique_ptr<PrintJob> StartPrintJob() override {
    return std::make_unique<RecordingJob>(paper);
  }
  Paper paper;

 private:
  std::string directory_;
};

// Makes the new file of a save fail with `error` (an unnamed or a named one).
template <int error>
int FailingCreate(int directory, const char* name, int flags, mode_t mode) {
  // O_TMPFILE is compared whole because on Linux it includes the bit of O_DIRECTORY: testing for
  // any common bit would also fail the plain opening of a folder. Opens that create nothing go on
  // to the real call, so existing files stay reachable.
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) return errno = error, -1;
  return ::openat(directory, name, flags, mode);
}

// lstat does not follow a symbolic link, so the inode is that of the name itself. After a failure
// the zeroed status gives 0.
ino_t InodeOf(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) ADD_FAILURE() << "lstat " << path;
  return status.st_ino;
}

// Kills the test instead of letting an open or a read hang for ever.
class HangGuard {
 public:
  // SIGALRM's default action ends the process after ten seconds. A process has one alarm, so a
  // second guard inside the first would replace its time and then cancel it.
  HangGuard() { alarm(10); }
  ~HangGuard() { alarm(0); }
};

// The fixture gives each test an empty folder and a machine whose files, printer and screen can be
// looked at afterwards. The channels are made without any argument and still reach this machine,
// so the fixture must stand before a test makes its first channel.
class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest()
      : temporary_("tirvo-channels"),
        directory_(temporary_.Path().string()),
        host_(directory_),
        pc_(host_),
        inUse_(pc_) {}

  // The name is joined as it is, while FakeHost::FileSystemName passes it through SystemFileName.
  // A name given both to a channel and to this helper must therefore come out of that unchanged.
  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  void Store(const std::string& name, const std::string& bytes) const {
    testing_support::WriteFileBytes(PathOf(name), bytes);
  }
  std::string Load(const std::string& name) const {
    return testing_support::ReadFileBytes(PathOf(name));
  }

  // The set makes the result independent of the order in which the folder is read. Only the top
  // folder is listed: a file inside a subfolder does not show, but a leftover temporary file
  // beside the saved one does.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Saves `bytes` to `name` from open to close; the failure code or 0.
  int Save(const std::string& name, const std::string& bytes) {
    // The channel lives inside the call, so it is already destroyed when the code comes back, and
    // what a test then sees in the folder includes the destructor's work.
    return FailureOf([&] {
      OutputChannel channel;
      channel.OpenFile(name);
      channel.Write(bytes);
      channel.Close();
    });
  }

  // The end is asked for before each line, so an empty file gives no lines rather than one empty
  // line.
  std::vector<std::string> ReadAll(const std::string& name) {
    InputChannel channel;
    channel.Open(name);
    std::vector<std::string> lines;
    while (!channel.AtEnd()) lines.push_back(channel.ReadLine());
    return lines;
  }

  // The lines that hold `byte`, as skipping to them reads them.
  std::vector<std::string> ReadLinesWith(const std::string& name, char byte) {
    // SkipLinesWithout stops in front of the line it found, so the ReadLine after it gives that
    // line from its first byte. When it answers false, the rest of the file must have been used
    // up, which the check after the loop confirms.
    InputChannel channel;
    channel.Open(name);
    std::vector<std::string> lines;
    while (channel.SkipLinesWithout(byte)) lines.push_back(channel.ReadLine());
    EXPECT_TRUE(channel.AtEnd());
    return lines;
  }

  // Members are built in the order of these declarations: the folder must exist before its path is
  // taken, the host needs the path, the Pc the host, and `inUse_` the Pc. Destruction runs the
  // other way, so the folder goes last.
  testing_support::TemporaryDirectory temporary_;
  std::string directory_;
  FakeHost host_;
  Pc pc_;
  PcInUse inUse_;
};

// ------------------------------------------------------------ errno table

TEST(FailureForErrnoTest, FollowsTheOneTable) {
  struct Case {
    int error;
    int reading;
    int writing;
  };
  // The columns are errno, code when reading, code when writing. The two codes differ for a
  // missing path (ENOENT and ENOTDIR: 53 and 76) and for lack of room (ENOSPC, EDQUOT and EFBIG:
  // 57 and 61); the other rows have one code for both.
  const Case cases[] = {
      {ENOENT, 53, 76},       {ENOTDIR, 53, 76}, {EACCES, 70, 70}, {EPERM, 70, 70},
      {EROFS, 70, 70},        {ETXTBSY, 70, 70}, {EISDIR, 75, 75}, {ELOOP, 75, 75},
      {ENAMETOOLONG, 64, 64}, {ENOSPC, 57, 61},  {EDQUOT, 57, 61}, {EFBIG, 57, 61},
      {EMFILE, 67, 67},       {ENFILE, 67, 67},  {EIO, 57, 57},    {EXDEV, 57, 57},
      {EINVAL, 57, 57},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureForErrno(c.error, Access::reading).Number(), c.reading) << "errno " << c.error;
    EXPECT_EQ(FailureForErrno(c.error, Access::writing).Number(), c.writing) << "errno " << c.error;
  }
}

// ------------------------------------------------------------ columns

// Before the column, at it, and past it (a line end first).
void WriteWithColumnMoves(OutputChannel& channel) {
  // After "ab" the column is 3, so moving to 5 writes two blanks. "c" leaves it at 6, where the
  // next move writes nothing. "d" leaves it at 7, and since 3 lies behind that, the move ends the
  // line first and then writes two blanks.
  channel.Write("ab");
  channel.MoveToColumn(5);
  EXPECT_EQ(channel.Column(), 5);
  channel.Write("c");
  channel.MoveToColumn(6);
  channel.Write("d");
  channel.MoveToColumn(3);
  EXPECT_EQ(channel.Column(), 3);
  channel.Write("e");
  channel.EndLine();
  EXPECT_EQ(channel.Column(), 1);
}

// What WriteWithColumnMoves must leave behind, the same for a file and for the printer.
constexpr char kColumnMoveBytes[] = "ab  cd\r\n  e\r\n";

TEST_F(ChannelTest, FileCountsItsOwnColumnsAndEndsLinesWithCrLf) {
  OutputChannel channel;
  channel.OpenFile("moves.dta");
  WriteWithColumnMoves(channel);
  channel.Close();
  EXPECT_EQ(Load("moves.dta"), kColumnMoveBytes);  // and no end-of-file byte
}

TEST_F(ChannelTest, PrinterCountsItsOwnColumnsAndEndsLinesWithCrLf) {
  OutputChannel channel;
  channel.OpenPrinter();
  WriteWithColumnMoves(channel);
  channel.Close();
  // ASSERT rather than EXPECT, as the next line reads the first element.
  ASSERT_EQ(host_.paper.finished.size(), 1u);
  EXPECT_EQ(host_.paper.finished[0], kColumnMoveBytes);
}

TEST_F(ChannelTest, PrinterHasOneJobPerOpenAndAbandonKillsIt) {
  OutputChannel channel;
  channel.OpenPrinter();
  channel.Write("first");
  channel.EndLine();
  channel.OpenPrinter();  // closes the first job: it is printed
  ASSERT_EQ(host_.paper.finished.size(), 1u);
  EXPECT_EQ(host_.paper.finished[0], "first\r\n");
  channel.Write("half");
  channel.Abandon();
  // The first job was finished before it was destroyed, so only the one holding "half" is counted
  // as abandoned, and its text never reaches the finished jobs.
  EXPECT_EQ(host_.paper.finished.size(), 1u);
  EXPECT_EQ(host_.paper.abandoned, 1);
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_FALSE(channel.ToConsole());
}

// ------------------------------------------------------------ console

TEST_F(ChannelTest, ConsoleLineEndOnRow25ScrollsTheWholeScreen) {
  // Rows 1, 2 and 25 are filled so that a scroll of the whole screen shows: "top" must leave,
  // "second" move up to row 1, and the line written on row 25 end up on row 24.
  TextScreen& screen = pc_.screen;
  screen.Locate(1, 1);
  screen.Print("top");
  screen.Locate(2, 1);
  screen.Print("second");
  screen.Locate(25, 1);
  screen.Print("  7");  // a running count that the game line overwrites
  screen.Locate(25, 1);

  OutputChannel channel;
  channel.OpenConsole();
  EXPECT_TRUE(channel.ToConsole());
  channel.Write("   12");
  channel.MoveToColumn(9);
  channel.Write("34");
  channel.EndLine();

  EXPECT_EQ(screen.Cursor(), (Position{25, 1}));
  EXPECT_EQ(screen.RowText(0, 1).substr(0, 6), "second");
  // "   12" takes five columns, the move to column 9 adds three blanks and "34" fills columns 9
  // and 10; with 70 blanks that is the whole row of 80.
  EXPECT_EQ(screen.RowText(0, 24), "   12   34" + std::string(70, ' '));
  EXPECT_EQ(screen.RowText(0, 25), std::string(80, ' '));
}

TEST_F(ChannelTest, ConsoleCountsItsColumnApartFromTheCursor) {
  // The cursor starts at column 41 while the channel's own count starts at 1. After "ab" the count
  // is 3, so moving to 6 writes three blanks and "x" lands in screen column 46. Counting from the
  // cursor would take 6 as already passed and end the line.
  pc_.screen.Locate(10, 41);
  OutputChannel channel;
  channel.OpenConsole();
  channel.Write("ab");
  EXPECT_EQ(channel.Column(), 3);
  channel.MoveToColumn(6);
  channel.Write("x");
  EXPECT_EQ(pc_.screen.RowText(0, 10).substr(40, 8), "ab   x  ");
}

// ------------------------------------------------------------ saving

TEST_F(ChannelTest, SaveReplacesTheOldFileAndKeepsItsMode) {
  // The mask belongs to the whole process, so it is fixed for the expected mode 0644 (0666 without
  // the bits of 022) and put back afterwards.
  const mode_t oldMask = umask(022);
  EXPECT_EQ(Save("new.dta", "one\r\n"), 0);
  EXPECT_EQ(fs::status(PathOf("new.dta")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  umask(oldMask);

  Store("old.dta", "old data\r\n");
  // 0640 differs from the 0644 of the new file above, so a save that forgot the old mode would
  // show. Saving twice checks that the replacement hands the mode on to the next one.
  chmod(PathOf("old.dta").c_str(), 0640);
  EXPECT_EQ(Save("old.dta", "first\r\n"), 0);
  EXPECT_EQ(Save("old.dta", "second\r\n"), 0);
  EXPECT_EQ(Load("old.dta"), "second\r\n");
  EXPECT_EQ(fs::status(PathOf("old.dta")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::set<std::string>{"new.dta", "old.dta"}));
}

TEST_F(ChannelTest, CommitStoresTheDataUnderItsNameBeforeTheClose) {
  Store("games.dta", "old\r\n");
  OutputChannel channel;
  channel.OpenFile("games.dta");
  channel.Write("new");
  channel.EndLine();
  // Until Commit, whoever opens the name still gets the old bytes, even though a whole line has
  // been written to the channel.
  EXPECT_EQ(Load("games.dta"), "old\r\n");
  // The data goes to a new file that has no name yet.
  EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
  // Commit is checked while the channel is still open, so the new bytes cannot be owed to Close.
  channel.Commit();
  EXPECT_EQ(Load("games.dta"), "new\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
  channel.Abandon();  // a committed save stays
  EXPECT_EQ(Load("games.dta"), "new\r\n");
}

TEST_F(ChannelTest, AbandonedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Store("games.dta", "old\r\n");
  {
    OutputChannel channel;
    channel.OpenFile("games.dta");
    channel.Write("new");
    channel.Abandon();
    EXPECT_FALSE(channel.IsOpen());
  }
  {
    OutputChannel channel;
    channel.OpenFile("games.dta");
    channel.Write("new");
  }  // the destructor abandons as well
  // Checked once for both blocks: had either of them stored its data, the file would hold "new",
  // and a temporary file left by either would be a second entry.
  EXPECT_EQ(Load("games.dta"), "old\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
}

TEST_F(ChannelTest, SaveThatFailsKeepsTheOldFileAndLeavesNoTemporaryFile) {
  using Install = void (*)(SystemCalls&);
  struct Case {
    const char* what;
    Install install;
    std::size_t size;  // more than the buffer makes the write fail inside Write
    int expected;
  };
  // Each case breaks one step of a save and names the code it must give. Ten bytes stay in the
  // buffer until Close, while 100000 overflow it, so the same ENOSPC is met once in Close and once
  // in Write.
  const Case cases[] = {
      {"write ENOSPC at close",
       [](SystemCalls& c) {
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
       },
       10, 61},
      {"write ENOSPC while writing",
       [](SystemCalls& c) {
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
       },
       100000, 61},
      {"fsync EIO", [](SystemCalls& c) { c.fsync = [](int) { return errno = EIO, -1; }; }, 10, 57},
      {"rename EXDEV",
       [](SystemCalls& c) {
         c.renameat = [](int, const char*, int, const char*) { return errno = EXDEV, -1; };
       },
       10, 57},
      {"no descriptor for the new file", [](SystemCalls& c) { c.openat = FailingCreate<EMFILE>; },
       10, 67},
      {"fchmod EPERM",
       [](SystemCalls& c) { c.fchmod = [](int, mode_t) { return errno = EPERM, -1; }; }, 10, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old file is stored again for each case, before the fault is put in, so that no case
    // depends on what the one before it left.
    Store("games.dta", "old\r\n");
    ScopedSystemCalls seam;
    c.install(seam.Calls());
    // The channel is declared outside the call, unlike in Save, so it still exists during the
    // checks below: the failing call itself must close it and remove the temporary file, not the
    // destructor. It is also declared after the seam and so destroyed while the fault is still in
    // place.
    OutputChannel channel;
    EXPECT_EQ(FailureOf([&] {
                channel.OpenFile("games.dta");
                channel.Write(std::string(c.size, 'x'));
                channel.Close();
              }),
              c.expected);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(Load("games.dta"), "old\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"games.dta"});
  }
}

TEST_F(ChannelTest, ShortWritesStillStoreEveryByte) {
  ScopedSystemCalls seam;
  // A write may lawfully store fewer bytes than asked. With at most 7 a call, the channel has to
  // go on from where each call stopped.
  seam.Calls().write = [](int fd, const void* bytes, std::size_t count) {
    return ::write(fd, bytes, std::min<std::size_t>(count, 7));
  };
  std::string bytes;
  // The counting numbers make a lost, repeated or swapped piece visible. They come to 28890 bytes,
  // so at least 4128 calls are needed.
  for (int i = 0; i < 5000; ++i) bytes += std::to_string(i) + "\r\n";
  EXPECT_EQ(Save("games.dta", bytes), 0);
  EXPECT_EQ(Load("games.dta"), bytes);
}

TEST_F(ChannelTest, WithoutRoomForATemporaryFileTheFileIsWrittenInPlace) {
  ScopedSystemCalls seam;
  // EACCES on creating makes the save fall back to the existing file, whereas EMFILE in the
  // failing saves above is reported as 67 and leaves the old file alone.
  seam.Calls().openat = FailingCreate<EACCES>;
  Store("games.dta", "old data\r\n");
  struct stat before {};
  ASSERT_EQ(stat(PathOf("games.dta").c_str(), &before), 0);

  EXPECT_EQ(Save("games.dta", "new\r\n"), 0);
  struct stat after {};
  ASSERT_EQ(stat(PathOf("games.dta").c_str(), &after), 0);
  // The same inode shows that the file was written in place and not replaced by a new one. The new
  // text is also shorter than the old, 5 bytes against 10, so a file that was not cut would keep a
  // tail of old data.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Load("games.dta"), "new\r\n");
  // A new name there cannot be made at all.
  EXPECT_EQ(Save("other.dta", "new\r\n"), 70);
}

TEST_F(ChannelTest, SymbolicLinkIsWrittenThroughToItsTarget) {
  fs::create_directory(PathOf("real"));
  Store("real/games.dta", "old\r\n");
  // Link targets are relative to the folder of the link, not to the working directory of the test.
  // The second one names a file that does not exist yet, which the save has to create.
  fs::create_symlink("real/games.dta", PathOf("link.dta"));
  fs::create_symlink("real/fresh.dta", PathOf("dangling.dta"));

  EXPECT_EQ(Save("link.dta", "through\r\n"), 0);
  EXPECT_EQ(Save("dangling.dta", "made\r\n"), 0);

  // A rename onto the link's own name would have put a plain file in its place and left the target
  // old.
  EXPECT_TRUE(fs::is_symlink(PathOf("link.dta")));
  EXPECT_EQ(Load("real/games.dta"), "through\r\n");
  EXPECT_TRUE(fs::is_symlink(PathOf("dangling.dta")));
  EXPECT_EQ(Load("real/fresh.dta"), "made\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"dangling.dta", "link.dta", "real"}));
}

// A device is faked inside the test's directory: a real one would be
// replaced by the save if the channel ever wrote beside it.
ino_t fakeDevice = 0;
// Runs the real fstat and then changes only the file type and mode of the chosen inode. Matching
// by inode rather than by name means the file is also taken for a device when it is reached
// through a link.
int FstatSeeingADevice(int fd, struct stat* status) {
  const int result = ::fstat(fd, status);
  if (result == 0 && status->st_ino == fakeDevice) status->st_mode = S_IFCHR | 0666;
  return result;
}

TEST_F(ChannelTest, NamesThatCannotBeSavedToFailWithoutLeavingAnything) {
  fs::create_directory(PathOf("folder"));
  // Opening a pipe for writing waits until someone reads from it, which is one reason for the
  // HangGuard below.
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  Store("plain", "plain\r\n");
  Store("device", "device\r\n");
  fs::create_symlink("device", PathOf("to-device"));
  fs::create_symlink("loop", PathOf("loop"));
  // Taken once all the names above are made, so any difference at the end comes from the saves.
  const std::set<std::string> before = Entries();
  ScopedSystemCalls seam;
  fakeDevice = InodeOf(PathOf("device"));
  seam.Calls().fstat = FstatSeeingADevice;
  struct Case {
    std::string name;
    int expected;
  };
  // "loop" links to itself and gives ELOOP, hence 75. "missing/x.dta" has no folder and "plain/x"
  // has a file where a folder should be, hence 76 for both. A name of 300 bytes is over Linux's
  // limit of 255, hence 64.
  const Case cases[] = {
      {"", 52},        {"folder", 75},
      {"folder/", 75}, {"pipe", 75},
      {"device", 75},  {"to-device", 75},
      {"loop", 75},    {"missing/x.dta", 76},
      {"plain/x", 76}, {std::string(300, 'n'), 64},
  };
  HangGuard guard;
  for (const Case& c : cases) {
    EXPECT_EQ(Save(c.name, "data\r\n"), c.expected) << c.name;
  }
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(fs::status(PathOf("pipe")).type(), fs::file_type::fifo);
  EXPECT_EQ(Load("device"), "device\r\n");
  EXPECT_EQ(Load("plain"), "plain\r\n");
}

// ------------------------------------------------------------ reading

TEST_F(ChannelTest, ReadsLineByLine) {
  const std::string longest(InputChannel::kLongestLine, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Only the carriage return directly before a line feed belongs to the line end, so "a\rb\r\r\n"
  // keeps two of its three. A line over kLongestLine is cut, and its rest is thrown away up to the
  // line feed: "yyy" must not turn up as a line of its own.
  const Case cases[] = {
      {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
      {"lf", "one\ntwo\n", {"one", "two"}},
      {"no final line end", "one\r\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\n\r\n", {"", "", ""}},
      {"lone carriage return stays", "a\rb\r\r\n", {"a\rb\r"}},
      {"longest line", longest + "\r\nnext\r\n", {longest, "next"}},
      {"longest line with its return", longest.substr(1) + "\r\n", {longest.substr(1)}},
      {"longer line is cut", longest + "yyy\r\nnext", {longest, "next"}},
      {"much longer line",
       std::string(100000, 'z') + "\nnext\n",
       {std::string(InputChannel::kLongestLine, 'z'), "next"}},
  };
  for (const Case& c : cases) {
    Store("lines.dta", c.bytes);
    EXPECT_EQ(ReadAll("lines.dta"), c.lines) << c.what;
  }
}

TEST_F(ChannelTest, SkipsToTheLinesWhoseKeptPartHoldsAByte) {
  // One byte short of the longest line, so a quote right after it is the last byte kept. With one
  // more "x" before it the quote falls outside the kept part, and the line must be skipped
  // although the file does hold the byte.
  const std::string kept(InputChannel::kLongestLine - 1, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"first and last line", "\"a\r\nb\r\n\"c", {"\"a", "\"c"}},
      {"empty file", "", {}},
      {"empty lines only", "\r\n\n\r\n", {}},
      {"last line without the byte", "\"a\nb", {"\"a"}},
      {"carriage return without line feed stays", "\"a\r", {"\"a\r"}},
      {"byte as the last kept byte", kept + "\"\r\n", {kept + "\""}},
      {"byte just after the kept part", kept + "x\"\r\nnext\"\n", {"next\""}},
      {"byte far after the kept part", std::string(200000, 'x') + "\"\n\"ok\n", {"\"ok"}},
      {"many empty lines first", std::string(300000, '\n') + "\"g\"\r\n", {"\"g\""}},
      {"long lines without the byte first",
       std::string(70000, 'y') + "\n" + std::string(5000, 'y') + "\n\"g\n",
       {"\"g"}},
  };
  for (const Case& c : cases) {
    Store("lines.dta", c.bytes);
    EXPECT_EQ(ReadLinesWith("lines.dta", '"'), c.lines) << c.what;
  }
}

// Lines of many lengths, so that line ends and bytes fall on every side of
// the channel's reading blocks: reading and skipping give what a plain
// splitting of the bytes gives.
TEST_F(ChannelTest, LinesAcrossReadingBlocksAreReadAndSkippedAsWritten) {
  // The lengths lie close around 4096 and 65536, with very short and longer ones between them.
  const std::size_t lengths[] = {0, 1, 41, 4094, 4095, 4096, 4097, 9000, 65535, 70001};
  std::string bytes;
  std::vector<std::string> lines;
  std::vector<std::string> quoted;
  for (int i = 0; i < 60; ++i) {
    const std::size_t length = lengths[static_cast<std::size_t>(i * 7) % std::size(lengths)];
    std::string line(length, static_cast<char>('a' + i % 26));
    if (i % 3 != 0 && length > 0) line[(length * static_cast<std::size_t>(i % 5)) / 5] = '"';
    // i % 4 == 1 happens only for odd i, whose lines end in a bare line feed, so this byte becomes
    // part of the line end. In a line of one byte it overwrites the quote, which is why `quoted`
    // is worked out from the finished line.
    if (i % 4 == 1 && length > 0) line.back() = '\r';
    bytes += line + (i % 2 == 0 ? "\r\n" : "\n");
    // A line's own last carriage return, before a bare line feed, is its line end.
    if (i % 2 != 0 && !line.empty() && line.back() == '\r') line.pop_back();
    const std::string read = line.substr(0, InputChannel::kLongestLine);
    lines.push_back(read);
    // The search is made in the cut line, as a quote beyond the kept part does not count for
    // skipping.
    if (read.find('"') != std::string::npos) quoted.push_back(read);
  }
  Store("lines.dta", bytes);
  EXPECT_EQ(ReadAll("lines.dta"), lines);
  EXPECT_EQ(ReadLinesWith("lines.dta", '"'), quoted);
}

TEST_F(ChannelTest, OpeningForReadingRefusesWhatIsNotAFile) {
  fs::create_directory(PathOf("folder"));
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  Store("plain", "plain\r\n");
  // A real device will do here, as it is only opened for reading. Reading /dev/zero would never
  // come to a line end, and opening the pipe could wait for a writer, hence the guard.
  fs::create_symlink("/dev/zero", PathOf("device"));
  struct Case {
    std::string name;
    int expected;
  };
  // A missing file, a missing folder and a file in a folder's place all give 53 here, while saving
  // gives 76 for the latter two.
  const Case cases[] = {
      {"", 52},       {"missing.dta", 53}, {"missing/x.dta", 53}, {"plain/x", 53},
      {"folder", 75}, {"pipe", 75},        {"device", 75},        {std::string(300, 'n'), 64},
  };
  HangGuard guard;
  for (const Case& c : cases) {
    InputChannel channel;
    EXPECT_EQ(FailureOf([&] { channel.Open(c.name); }), c.expected) << c.name;
    EXPECT_FALSE(channel.IsOpen()) << c.name;
  }
}

// 75 keeps its one meaning; the failure says whether a directory stood there.
TEST_F(ChannelTest, ADirectoryOpenedForReadingIsSaidToBeOne) {
  fs::create_directory(PathOf("folder"));
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  Store("plain", "plain\r\n");
  struct Case {
    std::string name;
    platform::Reason reason;
  };
  // The trailing slash after a plain file also gives 75, but no directory stands there, so its
  // reason must be the same as the pipe's.
  const Case cases[] = {{"folder", platform::Reason::directory},
                        {"folder/.", platform::Reason::directory},
                        {"pipe", platform::Reason::ofTheCode},
                        {"plain/", platform::Reason::ofTheCode}};
  HangGuard guard;
  for (const Case& c : cases) {
    InputChannel channel;
    // FailureOf gives only the number, which is 75 in all four cases; the whole failure is needed
    // to compare the reasons.
    const std::optional<platform::Failure> failure =
        testing_support::RaisedBy([&] { channel.Open(c.name); });
    ASSERT_TRUE(failure.has_value()) << c.name;
    EXPECT_EQ(failure->code.Number(), 75) << c.name;
    EXPECT_EQ(failure->reason, c.reason) << c.name;
  }
}

// A channel used while closed is a fault of the program: never the empty
// name's failure, whose recovery would return to the menu without a word.
TEST_F(ChannelTest, AChannelUsedWhileClosedIsAFailureOfItsOwn) {
  const int internal = platform::failure::kInternalError.Number();
  // Both ways of being closed are tried: first a channel that was never opened, then the same one
  // after Close.
  OutputChannel output;
  EXPECT_EQ(FailureOf([&] { output.Write("x"); }), internal);
  output.OpenFile("games.dta");
  output.Close();
  EXPECT_EQ(FailureOf([&] { output.EndLine(); }), internal);
  InputChannel input;
  EXPECT_EQ(FailureOf([&] { input.ReadLine(); }), internal);
  // Even asking for the end must fail: answering true would make a closed channel look like an
  // empty file.
  EXPECT_EQ(FailureOf([&] { input.AtEnd(); }), internal);
  EXPECT_EQ(FailureOf([&] { input.SkipLinesWithout('"'); }), internal);
}

TEST_F(ChannelTest, ReadingErrorIsADeviceIoError) {
  Store("games.dta", "one\r\n");
  InputChannel channel;
  // The file is opened before the fault is put in, so the error can only come from ReadLine. This
  // relies on Open not reading ahead, as otherwise "one" would already be in the buffer and no
  // failing read would be needed.
  channel.Open("games.dta");
  ScopedSystemCalls seam;
  seam.Calls().read = [](int, void*, std::size_t) -> ssize_t { return errno = EIO, -1; };
  EXPECT_EQ(FailureOf([&] { channel.ReadLine(); }), 57);
}

}  // namespace
}  // namespace platform
