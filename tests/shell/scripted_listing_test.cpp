// SPDX-License-Identifier: MIT
// The view and the check from the command line write what the printed
// listings write, line for line, with line feeds.

#include "shell/scripted_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "platform/files/system_calls.h"
#include "platform/headless/headless_host.h"
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "support/headless_run.h"
#include "support/memory_refusal.h"
#include "support/session.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using check_testing::JobLines;
using check_testing::kReferenceGame;
using check_testing::SavedFile;
using check_testing::WriteFile;
using shell::ListingRequest;
using testing_support::Enter;
using testing_support::Keys;
using testing_support::Listed;
using testing_support::Session;

// What the player's printer got for `file`: the view, or the check of the
// numbers, each typed on its own line.
std::string PrintedJob(const std::string& fileBytes, const std::vector<std::string>& winning) {
  Session session;
  WriteFile(session.Directory() / "games.dta", fileBytes);
  // An empty `winning` means the view. The test that compares the two texts must pick its
  // request's kind by the same rule, or it would compare different listings.
  if (winning.empty()) {
    session.Press({"vgames.dta", Enter, "p", "q"});
  } else {
    Keys keys{"cgames.dta", Enter};
    for (const std::string& number : winning) keys = keys + Keys{number, Enter};
    // Fewer than twenty numbers are followed by an Enter on an empty line: six numbers make seven
    // Enters after the file name's. Twenty numbers send exactly twenty, so that no stray key
    // reaches the prompts after them.
    if (winning.size() < 20) keys = keys + Keys{Enter};
    session.Press(keys + Keys{"y", "p", " "});
  }
  const std::vector<std::string> jobs = session.Host().PrintJobs();
  // This is an EXPECT because the ASSERT macros cannot be used in a function that returns a value.
  // With no job the empty string goes back, and the caller's ASSERT stops the test.
  EXPECT_EQ(jobs.size(), 1u);
  return jobs.empty() ? "" : jobs.front();
}

// The same job as standard output has it: line feeds, and the locale's characters.
std::string OnStandardOutput(const std::string& job) {
  std::string text;
  // The line feed is added after the conversion, and to every line, so the last line ends in one
  // too.
  for (const std::string& line : JobLines(job)) text += platform::cp437::ToLocale(line) + "\n";
  return text;
}

// Fields not set here, such as the seed that RunListing hands to the host, keep their defaults.
ListingRequest Request(ListingRequest::Kind kind, const std::string& file,
                       const std::vector<std::string>& winning) {
  ListingRequest request;
  request.kind = kind;
  request.file = file;
  request.winning = winning;
  return request;
}

// The scripted listing, run in `directory` as the program would.
Listed Scripted(const fs::path& directory, const ListingRequest& request) {
  return testing_support::RunListing(directory, request);
}

struct Case {
  // This becomes part of the generated test's name, so it must be unique among the cases and keep
  // to letters and digits.
  const char* name;
  std::string file;
  std::vector<std::string> winning;  // none: the view
};

// No expected text is stored: a case only shows that both ways agree on its file. The last one
// mixes a heading of one number, control bytes, a line with no quote, an empty record, a repeated
// 7 and a missing final line end.
const std::vector<Case> kCases{
    {"ReferenceGameViewed", SavedFile(49, 6, {kReferenceGame, "   1   2   3   4   5   6"}), {}},
    {"ReferenceGameChecked",
     SavedFile(49, 6, {kReferenceGame, "   1   2   3   4   5   6"}),
     {"7", "12", "33", "41", "2", "49"}},
    {"TwentyNumbersChecked",
     SavedFile(80, 10, {"   1   2   3   4   5   6   7   8   9  10"}),
     {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
      "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
    {"NoughtSevenIsNotSeven", SavedFile(49, 2, {"   7  12"}), {"07", "12"}},
    {"HeadingOnlyViewed", " 49  6 \r\n", {}},
    {"MalformedChecked", " 49\r\n\"  7\x01\x1b[2J 12\r\nno quote\n\"\"\r\n\"  7 12 7\"", {"7"}},
};

// GoogleTest finds this overload through Case's namespace; without it a failure would show the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ScriptedListing : public testing::TestWithParam<Case> {};

TEST_P(ScriptedListing, WritesWhatThePrinterGets) {
  const Case& c = GetParam();
  const std::string expected = OnStandardOutput(PrintedJob(c.file, c.winning));
  // Without this, a session that printed nothing and a listing that wrote nothing would compare
  // equal and pass.
  ASSERT_FALSE(expected.empty());
  testing_support::TemporaryDirectory directory;
  WriteFile(directory.Path() / "games.dta", c.file);
  const ListingRequest::Kind kind =
      c.winning.empty() ? ListingRequest::Kind::view : ListingRequest::Kind::check;
  const Listed listed = Scripted(directory.Path(), Request(kind, "games.dta", c.winning));
  EXPECT_EQ(listed.outcome.status, 0) << listed.outcome.errors;
  EXPECT_EQ(listed.outcome.errors, "");
  EXPECT_EQ(listed.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptedListing, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& c) { return c.param.name; });

// Refusals are one line in the program's own words, and nothing is listed.
TEST(ScriptedListingRefusal, SaysWhyOnOneLine) {
  testing_support::TemporaryDirectory directory;
  fs::create_directory(directory.Path() / "folder");
  // A blank heading above a record is what the "not saved completely" row relies on. The same file
  // with a slash after its name must be refused as not ordinary instead.
  WriteFile(directory.Path() / "unfinished.dta", "   \r\n\"   1   2\"\r\n");
  struct Refusal {
    std::string file;
    std::string errors;
  };
  // Seven names by two kinds make fourteen runs. The last file is never created, yet the message
  // expected is about its name, not about a missing file.
  for (const Refusal& r : std::vector<Refusal>{
           {"missing.dta", "tirvo: cannot open missing.dta: there is no such file\n"},
           {"folder", "tirvo: cannot open folder: it is a directory\n"},
           {"folder/.", "tirvo: cannot open folder/.: it is a directory\n"},
           {"unfinished.dta/", "tirvo: cannot open unfinished.dta/: it is not an ordinary file\n"},
           {"no/such/x.dta", "tirvo: cannot open no/such/x.dta: there is no such file\n"},
           {"unfinished.dta", "tirvo: unfinished.dta was not saved completely\n"},
           {"\xF0\x9F\x8E\xB2.dta",
            "tirvo: cannot open \xF0\x9F\x8E\xB2.dta: the name holds a character Tirvo cannot "
            "show\n"}}) {
    SCOPED_TRACE(r.file);
    for (const ListingRequest::Kind kind :
         {ListingRequest::Kind::view, ListingRequest::Kind::check}) {
      const Listed listed = Scripted(directory.Path(), Request(kind, r.file, {"7"}));
      EXPECT_EQ(listed.outcome.status, 1);
      EXPECT_EQ(listed.outcome.errors, r.errors);
      EXPECT_EQ(listed.output, "");
    }
  }
}

ssize_t ReadWithoutMemory(int, void*, std::size_t) {
  throw std::bad_alloc();
}
int OpenWithoutMemory(const char*, int, mode_t) {
  throw std::bad_alloc();
}
// A listing whose memory runs out hands the program's one line to whoever
// ran it: the recovery cannot ask anybody.
TEST(ScriptedListingRefusal, MemoryRunningOutIsOneLine) {
  testing_support::TemporaryDirectory directory;
  WriteFile(directory.Path() / "games.dta", SavedFile(49, 6, {kReferenceGame}));
  struct Fault {
    void (*install)(platform::SystemCalls&);
    std::string errors;
  };
  const Fault faults[] = {
      {[](platform::SystemCalls& c) { c.open = OpenWithoutMemory; },
       "tirvo: cannot open games.dta: there is not enough memory\n"},
      {[](platform::SystemCalls& c) { c.read = ReadWithoutMemory; },
       "tirvo: cannot read games.dta: there is not enough memory\n"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.errors);
    for (const ListingRequest::Kind kind :
         {ListingRequest::Kind::view, ListingRequest::Kind::check}) {
      // Declared inside the loop, the seam carries one fault for one run. RunListing opens its
      // output with the plain open, not through the seam, so the output file is still made.
      platform::ScopedSystemCalls seam;
      fault.install(seam.Calls());
      const Listed listed = Scripted(directory.Path(), Request(kind, "games.dta", {"7"}));
      EXPECT_EQ(listed.outcome.status, 1);
      EXPECT_EQ(listed.outcome.errors, fault.errors);
    }
  }
}

ssize_t ReadRefusingMemoryFromNowOn(int, void*, std::size_t) {
  // Refusal begins before the throw, so the handling of the exception runs without operator new
  // too. The throw itself still works, since the language does not take an exception's storage
  // from operator new.
  testing_support::RefuseMemory();
  throw std::bad_alloc();
}

// Once memory has run out, none is left: the line that says so is made in
// room taken before the listing began.
TEST(ScriptedListingRefusal, TheLineThatSaysMemoryRanOutNeedsNone) {
  if (!testing_support::kMemoryCanBeRefused) GTEST_SKIP() << "the sanitizer brings its own new";
  testing_support::TemporaryDirectory directory;
  const std::string file = (directory.Path() / "games.dta").string();
  WriteFile(file, SavedFile(49, 6, {kReferenceGame}));
  // RunListing would go on to read the output back while memory is still refused, so the host is
  // set up by hand here.
  const int output =
      open((directory.Path() / "stdout").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  shell::ListingOutcome outcome;
  {
    platform::HeadlessHost host(output);
    platform::Pc pc(host);
    platform::PcInUse inUse(pc);
    platform::ScopedSystemCalls seam;
    seam.Calls().read = ReadRefusingMemoryFromNowOn;
    outcome = shell::RunScriptedListing(Request(ListingRequest::Kind::view, file, {}));
    // This must come before the expectations, which build strings, and before the host and the
    // other objects are torn down, so that none of them meets a refusal.
    testing_support::AllowMemory();
  }
  close(output);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "tirvo: cannot read " + file + ": there is not enough memory\n");
}

}  // namespace
