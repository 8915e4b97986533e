// SPDX-License-Identifier: MIT
// The Debian package as a user gets it: its control data, its files, what
// lintian makes of it, the same bytes from every build, the dependencies its
// binary needs, and the program it holds starting and leaving in a real
// terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/command.h"
#include "e2e/tmux_session.h"
#include "package/tools.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using release::Lines;
using release::OnPath;
using release::RunOrFail;

// As in a build that sets none: the package then dates itself at the release.
const std::vector<std::string> kNoSourceDate{"SOURCE_DATE_EPOCH="};

class Package : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  }

  // The package of this build tree, made in the folder `name` of the test's directory.
  fs::path BuildPackage(const std::string& name = "package") {
    const fs::path folder = directory.Path() / name;
    RunOrFail({TIRVO_CPACK, "-G", "DEB", "--config", TIRVO_CPACK_CONFIG, "-B", folder.string()},
              kNoSourceDate);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".deb") return entry.path();
    }
    ADD_FAILURE() << "no .deb in " << folder;
    return {};
  }

  // The same with the builder's umask letting the group write.
  fs::path BuildPackageUnderUmask0002() {
    const mode_t previous = umask(0002);
    fs::path package = BuildPackage();
    umask(previous);
    return package;
  }

  static std::string DpkgDeb(const std::string& option, const fs::path& package,
                             const std::vector<std::string>& environment = {}) {
    return RunOrFail({"dpkg-deb", option, package.string()}, environment);
  }

  testing_support::TemporaryDirectory directory{"tirvo-package"};
};

TEST_F(Package, DeclaresItsDependenciesHoldsItsFilesAndItsTirvoRuns) {
  const fs::path package = BuildPackage();
  ASSERT_FALSE(package.empty());

  const std::string info = DpkgDeb("-I", package);
  for (const std::string field : {"Package: tirvo\n", "Version: " TIRVO_VERSION "\n",
                                  "Section: games\n", "Suggests: cups-client\n"}) {
    EXPECT_NE(info.find(field), std::string::npos) << field << info;
  }
  const std::size_t depends = info.find("Depends: ");
  ASSERT_NE(depends, std::string::npos) << info;
  const std::string dependencies = info.substr(depends, info.find('\n', depends) - depends);
  EXPECT_NE(dependencies.find("libncursesw6"), std::string::npos) << dependencies;
  EXPECT_NE(dependencies.find("libtinfo6"), std::string::npos) << dependencies;

  std::vector<std::string> contents;
  for (const std::string& entry : Lines(DpkgDeb("-c", package))) {
    const std::string name = entry.substr(entry.find(" ./") + 1);
    if (name == "./usr/games/tirvo") {
      EXPECT_EQ(entry.rfind("-rwxr-xr-x root/root ", 0), 0u) << entry;
    }
    contents.push_back(name);
  }
  EXPECT_EQ(contents, (std::vector<std::string>{
                          "./usr/",
                          "./usr/games/",
                          "./usr/games/tirvo",
                          "./usr/share/",
                          "./usr/share/doc/",
                          "./usr/share/doc/tirvo/",
                          "./usr/share/doc/tirvo/README.md.gz",
                          "./usr/share/doc/tirvo/changelog.gz",
                          "./usr/share/doc/tirvo/copyright",
                          "./usr/share/man/",
                          "./usr/share/man/man6/",
                          "./usr/share/man/man6/tirvo.6.gz",
                      }));

  // Only this test unpacks, where the tmux session finds TIRVO_BINARY.
  fs::remove_all(TIRVO_UNPACKED);
  RunOrFail({"dpkg-deb", "-x", package.string(), TIRVO_UNPACKED});
  ASSERT_TRUE(fs::exists(TIRVO_BINARY));
  // Its manual names its own paths, the licence among them.
  const std::vector<std::string> manual = Lines(
      RunOrFail({"gzip", "-dc", std::string(TIRVO_UNPACKED) + "/usr/share/man/man6/tirvo.6.gz"}));
  const std::vector<std::string> files = release::Section(manual, "FILES");
  ASSERT_GE(files.size(), 2u);
  EXPECT_EQ(files[1], ".I /usr/games/tirvo");
  const std::vector<std::string> copyright = release::Section(manual, "COPYRIGHT");
  EXPECT_NE(std::find(copyright.begin(), copyright.end(), ".IR /usr/share/doc/tirvo/copyright ."),
            copyright.end());

  TIRVO_SKIP_WITHOUT_TMUX();
  e2e::TmuxSession session;
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS"));
  const e2e::Rows screen = session.Screen();
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_EQ(screen[0], "╔" + e2e::Repeat("═", 78) + "╗");
  EXPECT_EQ(screen[24], "╚" + e2e::Repeat("═", 78) + "╝");
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
  EXPECT_EQ(session.LastLineLeftInTheShell(), "Goodbye and Good luck! Returning to system.");
  fs::remove_all(TIRVO_UNPACKED);
}

TEST_F(Package, ItsDirectoriesAre0755UnderAGroupWritableUmask) {
  const fs::path package = BuildPackageUnderUmask0002();
  ASSERT_FALSE(package.empty());
  int directories = 0;
  for (const std::string& entry : Lines(DpkgDeb("-c", package))) {
    if (entry.empty() || entry[0] != 'd') continue;
    ++directories;
    EXPECT_EQ(entry.rfind("drwxr-xr-x root/root ", 0), 0u) << entry;
  }
  EXPECT_GE(directories, 7);
}

// The information tags are left to the test of `make package`, whose flags
// are Debian's: this build tree's need not harden the binary.
TEST_F(Package, LintianFindsNoErrorAndNoWarningUnderAGroupWritableUmask) {
  if (!OnPath("lintian")) GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
  const fs::path package = BuildPackageUnderUmask0002();
  ASSERT_FALSE(package.empty());

  const std::string report = RunOrFail({"lintian", "--fail-on", "error,warning", package.string()});
  EXPECT_EQ(report.find("E: "), std::string::npos) << report;
  EXPECT_EQ(report.find("W: "), std::string::npos) << report;
}

// As dh_strip leaves a binary: without the compilers' notes lintian names.
TEST_F(Package, ItsBinaryCarriesNoCommentSection) {
  if (!OnPath("objdump")) GTEST_SKIP() << "objdump is not installed (apt-get install binutils)";
  const fs::path package = BuildPackage();
  ASSERT_FALSE(package.empty());
  const fs::path unpacked = directory.Path() / "unpacked";
  RunOrFail({"dpkg-deb", "-x", package.string(), unpacked.string()});
  const std::string sections =
      RunOrFail({"objdump", "-h", (unpacked / "usr/games/tirvo").string()});
  EXPECT_NE(sections.find(" .text "), std::string::npos) << sections;
  EXPECT_EQ(sections.find(" .comment "), std::string::npos) << sections;
}

// With no SOURCE_DATE_EPOCH every file is dated at the changelog's top
// entry, so a build made later gives the same bytes.
TEST_F(Package, TwoBuildsGiveTheSameBytesEveryFileDatedAtTheRelease) {
  const fs::path first = BuildPackage("first");
  const fs::path second = BuildPackage("second");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(testing_support::ReadFileBytes(first) == testing_support::ReadFileBytes(second))
      << first << " and " << second << " differ";

  const std::time_t release = TIRVO_RELEASE_EPOCH;
  std::tm utc{};
  gmtime_r(&release, &utc);
  char minute[32];
  std::strftime(minute, sizeof minute, " %Y-%m-%d %H:%M ", &utc);
  const std::vector<std::string> entries = Lines(DpkgDeb("-c", first, {"TZ=UTC"}));
  EXPECT_GE(entries.size(), 12u);
  for (const std::string& entry : entries) {
    EXPECT_NE(entry.find(minute), std::string::npos) << minute << "in\n" << entry;
  }
}

// "name (>= version)" entries of a Depends field, by name; an entry without
// a version has an empty one.
std::vector<std::pair<std::string, std::string>> Dependencies(const std::string& field) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::size_t start = 0;
  while (start < field.size()) {
    std::size_t end = field.find(',', start);
    if (end == std::string::npos) end = field.size();
    const std::string entry = e2e::Trimmed(field.substr(start, end - start));
    const std::size_t version = entry.find("(>= ");
    entries.emplace_back(entry.substr(0, entry.find(' ')),
                         version == std::string::npos
                             ? ""
                             : entry.substr(version + 4, entry.find(')', version) - version - 4));
    start = end + 1;
  }
  return entries;
}

// The newest GLIBC_ symbol version the dynamic symbols ask for: "2.36".
std::string NewestGlibcVersion(const std::string& dynamicSymbols) {
  std::string newest;
  std::vector<int> newestNumbers;
  for (std::size_t at = dynamicSymbols.find("GLIBC_"); at != std::string::npos;
       at = dynamicSymbols.find("GLIBC_", at + 1)) {
    const std::size_t begin = at + 6;
    const std::string version = dynamicSymbols.substr(
        begin, dynamicSymbols.find_first_not_of("0123456789.", begin) - begin);
    std::vector<int> numbers;
    std::istringstream parts(version);
    for (std::string part; std::getline(parts, part, '.');) {
      if (!part.empty()) numbers.push_back(std::stoi(part));
    }
    if (numbers > newestNumbers) {
      newestNumbers = numbers;
      newest = version;
    }
  }
  return newest;
}

// The libraries the binary loads, by the names its dynamic section gives.
std::vector<std::string> NeededLibraries(const std::string& headers) {
  std::vector<std::string> needed;
  for (const std::string& line : Lines(headers)) {
    std::istringstream words(line);
    std::string tag;
    std::string library;
    if (words >> tag >> library && tag == "NEEDED") needed.push_back(library);
  }
  return needed;
}

// The packages that hold `library` on this system, as dpkg -S names them.
std::vector<std::string> PackagesHolding(const std::string& library) {
  std::vector<std::string> packages;
  const e2e::CommandResult found = e2e::RunCommand({"dpkg", "-S", "*/" + library});
  for (const std::string& line : Lines(found.output)) {
    const std::string names = line.substr(0, line.find(": "));
    std::istringstream each(names);
    for (std::string name; std::getline(each, name, ',');) {
      name = e2e::Trimmed(name);
      packages.push_back(name.substr(0, name.find(':')));
    }
  }
  return packages;
}

// Whatever C library and C++ runtime made the binary, and whether
// dpkg-shlibdeps or the list named by hand gave the Depends: each library it
// loads is held by a package the Depends name, and the C library is as new
// as the newest symbol version the binary asks for.
TEST_F(Package, ItsDependsAreWhatItsBinaryNeeds) {
  if (TIRVO_SANITIZED)
    GTEST_SKIP() << "a sanitizer build's runtimes are no dependency of a release";
  if (!OnPath("objdump")) GTEST_SKIP() << "objdump is not installed (apt-get install binutils)";
  const fs::path package = BuildPackage();
  ASSERT_FALSE(package.empty());
  const auto depends =
      Dependencies(e2e::Trimmed(RunOrFail({"dpkg-deb", "-f", package.string(), "Depends"})));
  const auto named = [&](const std::string& name) {
    return std::find_if(depends.begin(), depends.end(),
                        [&](const auto& entry) { return entry.first == name; });
  };

  const std::vector<std::string> needed =
      NeededLibraries(RunOrFail({"objdump", "-p", TIRVO_PROGRAM}));
  ASSERT_FALSE(needed.empty());
  for (const std::string& library : needed) {
    SCOPED_TRACE(library);
    const std::vector<std::string> holders = PackagesHolding(library);
    ASSERT_FALSE(holders.empty()) << "no package holds it";
    EXPECT_TRUE(
        std::any_of(holders.begin(), holders.end(),
                    [&](const std::string& holder) { return named(holder) != depends.end(); }))
        << "held by " << holders.front() << ", which the Depends do not name";
  }

  const std::string glibc = NewestGlibcVersion(RunOrFail({"objdump", "-T", TIRVO_PROGRAM}));
  ASSERT_FALSE(glibc.empty());
  const auto libc = std::find_if(depends.begin(), depends.end(), [](const auto& entry) {
    return entry.first.rfind("libc6", 0) == 0;
  });
  ASSERT_NE(libc, depends.end());
  EXPECT_TRUE(release::Succeeded(
      e2e::RunCommand({"dpkg", "--compare-versions", libc->second, "ge", glibc})))
      << TIRVO_PROGRAM << " asks for GLIBC_" << glibc << "; the Depends say " << libc->first
      << " (>= " << libc->second << ")";
}

// Only a misspelling that is its correction cut short is taken for a block
// boundary; a true misspelling and every other tag stay in the report.
TEST(LintianReport, LeavesOutOnlyWordsCutShort) {
  EXPECT_EQ(release::TagsButCutWords(
                "I: tirvo: spelling-error-in-binary nam name [usr/games/tirvo]\n"
                "I: tirvo: spelling-error-in-binary Defaul Default [usr/games/tirvo]\n"
                "I: tirvo: spelling-error-in-binary teh the [usr/games/tirvo]\n"
                "I: tirvo: spelling-error-in-binary name name [usr/games/tirvo]\n"
                "I: tirvo: binary-has-unneeded-section .comment [usr/games/tirvo]\n"),
            "I: tirvo: spelling-error-in-binary teh the [usr/games/tirvo]\n"
            "I: tirvo: spelling-error-in-binary name name [usr/games/tirvo]\n"
            "I: tirvo: binary-has-unneeded-section .comment [usr/games/tirvo]\n");
}

}  // namespace
