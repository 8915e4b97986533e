// SPDX-License-Identifier: MIT
// What `cmake --install` lays out for a distribution's packaging: the
// program where TIRVO_INSTALL_GAMESDIR says, given relative to the prefix or
// absolute, the manual naming that place, and the documents as plain files
// with the licence. The Debian package's compressed files are not among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "package/tools.h"
#include "support/file_bytes.h"
#include "support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using release::Lines;
using release::RunOrFail;
using release::Section;
using testing_support::ReadFileBytes;

// A build inside a test sees no make of the test's own (its jobserver).
const std::vector<std::string> kOwnBuild{"MAKEFLAGS=", "MFLAGS=", "MAKELEVEL="};

// Every file under `root`, relative to it, sorted.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Joined(const std::vector<std::string>& first,
                                const std::vector<std::string>& second) {
  std::vector<std::string> lines = first;
  lines.insert(lines.end(), second.begin(), second.end());
  return lines;
}

TEST(Install, PutsTheProgramInTheGamesFolderTheManualNamesAndPlainDocumentsWithTheLicence) {
  struct Case {
    std::string gamesFolder;  // as given to -DTIRVO_INSTALL_GAMESDIR, without a type
    std::string program;      // where it lands under DESTDIR
    std::string inTheManual;  // that place, as the manual writes it
  };
  const std::vector<Case> cases{
      {"bin", "usr/bin/tirvo", "/usr/bin/tirvo"},
      {"/opt/tirvo-games", "opt/tirvo-games/tirvo", "/opt/tirvo\\-games/tirvo"},
  };
  const std::vector<std::string> documents{
      "usr/share/doc/tirvo/LICENSE",   "usr/share/doc/tirvo/NEWS",
      "usr/share/doc/tirvo/README.md", "usr/share/doc/tirvo/changelog",
      "usr/share/man/man6/tirvo.6",
  };

  testing_support::TemporaryDirectory directory{"tirvo-install"};
  const fs::path build = directory.Path() / "build";
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gamesFolder);
    // The second configure is of the same build tree, as a packager changes an option.
    RunOrFail({TIRVO_CMAKE, "-S", TIRVO_SOURCE_DIR, "-B", build.string(), "-G", "Ninja",
               "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF", "-DCMAKE_INSTALL_PREFIX=/usr",
               "-DTIRVO_INSTALL_GAMESDIR=" + c.gamesFolder},
              kOwnBuild);
    RunOrFail({TIRVO_CMAKE, "--build", build.string(), "-j", "8"}, kOwnBuild);
    const fs::path root = directory.Path() / ("root" + std::to_string(++number));
    RunOrFail({TIRVO_CMAKE, "--install", build.string()}, {"DESTDIR=" + root.string()});

    std::vector<std::string> expected = Joined({c.program}, documents);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesUnder(root), expected);
    const std::vector<std::string> version = Lines(RunOrFail({(root / c.program).string(), "-V"}));
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.front(), "tirvo " TIRVO_VERSION);
    for (const char* plain : {"LICENSE", "NEWS", "README.md"}) {
      EXPECT_TRUE(ReadFileBytes(root / "usr/share/doc/tirvo" / plain) ==
                  ReadFileBytes(fs::path(TIRVO_SOURCE_DIR) / plain))
          << plain;
    }

    const std::string manual = ReadFileBytes(build / "tirvo.6");
    EXPECT_TRUE(manual == ReadFileBytes(root / "usr/share/man/man6/tirvo.6"));
    const std::vector<std::string> lines = Lines(manual);
    EXPECT_EQ(Section(lines, "FILES"),
              (std::vector<std::string>{
                  ".TP",
                  ".I " + c.inTheManual,
                  "The program.",
                  ".TP",
                  ".I /usr/share/doc/tirvo",
                  "The README, the changes of each release and the licence.",
                  ".TP",
                  ".B TIRVO.DTA",
                  "The saved file when no other name is typed, in the current directory.",
              }));
    const std::vector<std::string> notes = Section(lines, "NOTES");
    ASSERT_GE(notes.size(), 4u);
    EXPECT_EQ(notes[1], ".I " + c.inTheManual);
    EXPECT_EQ(notes[3], ".IR /usr/share/man .");
    const std::vector<std::string> copyright = Section(lines, "COPYRIGHT");
    EXPECT_NE(std::find(copyright.begin(), copyright.end(), ".IR /usr/share/doc/tirvo/LICENSE ."),
              copyright.end());
  }
}

}  // namespace
