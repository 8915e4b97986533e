// The Debian package as a user gets it: its control data, its files, what
// lintian makes of it, and the program it holds starting and leaving in a real
// terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/command.h"
#include "e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;

bool Succeeded(const e2e::CommandResult& result) {
  return WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0;
}

class Package : public testing::Test {
 protected:
  void SetUp() override {
    if (!Succeeded(e2e::RunCommand({"dpkg-deb", "--version"}))) {
      GTEST_SKIP() << "dpkg-deb is not installed";
    }
    std::string pattern = (fs::temp_directory_path() / "tirvo-package-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }

  void TearDown() override {
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
    fs::remove_all(TIRVO_UNPACKED, ignored);
  }

  // Builds the package of this build tree into the test's directory.
  fs::path BuildPackage() {
    const e2e::CommandResult built = e2e::RunCommand(
        {TIRVO_CPACK, "-G", "DEB", "--config", TIRVO_CPACK_CONFIG, "-B", directory.string()});
    EXPECT_TRUE(Succeeded(built)) << built.output << built.errors;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
      if (entry.path().extension() == ".deb") return entry.path();
    }
    return {};
  }

  static std::string DpkgDeb(const std::string& option, const fs::path& package) {
    const e2e::CommandResult result = e2e::RunCommand({"dpkg-deb", option, package.string()});
    EXPECT_TRUE(Succeeded(result)) << result.errors;
    return result.output;
  }

  fs::path directory;
};

TEST_F(Package, DeclaresItsDependenciesHoldsItsFilesAndItsTirvoRuns) {
  const fs::path package = BuildPackage();
  ASSERT_FALSE(package.empty()) << "no .deb in " << directory;

  const std::string info = DpkgDeb("-I", package);
  EXPECT_NE(info.find("Package: tirvo\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Section: games\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Suggests: cups-client\n"), std::string::npos) << info;
  const std::size_t depends = info.find("Depends: ");
  ASSERT_NE(depends, std::string::npos) << info;
  const std::string dependencies = info.substr(depends, info.find('\n', depends) - depends);
  EXPECT_NE(dependencies.find("libncursesw6"), std::string::npos) << dependencies;
  EXPECT_NE(dependencies.find("libtinfo6"), std::string::npos) << dependencies;

  const std::string contents = DpkgDeb("-c", package);
  for (const char* file : {"./usr/games/tirvo", "./usr/share/man/man6/tirvo.6.gz",
                           "./usr/share/doc/tirvo/README.md.gz", "./usr/share/doc/tirvo/copyright",
                           "./usr/share/doc/tirvo/changelog.gz"}) {
    EXPECT_NE(contents.find(std::string(" ") + file + "\n"), std::string::npos)
        << file << " is missing:\n"
        << contents;
  }
  EXPECT_NE(contents.find("-rwxr-xr-x root/root"), std::string::npos) << contents;

  fs::remove_all(TIRVO_UNPACKED);
  const e2e::CommandResult unpacked =
      e2e::RunCommand({"dpkg-deb", "-x", package.string(), TIRVO_UNPACKED});
  ASSERT_TRUE(Succeeded(unpacked)) << unpacked.errors;
  ASSERT_TRUE(fs::exists(TIRVO_BINARY));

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
}

TEST_F(Package, LintianFindsNoErrorAndNoWarning) {
  if (!Succeeded(e2e::RunCommand({"lintian", "--version"}))) {
    GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
  }
  const fs::path package = BuildPackage();
  ASSERT_FALSE(package.empty()) << "no .deb in " << directory;

  const e2e::CommandResult lintian =
      e2e::RunCommand({"lintian", "--fail-on", "error,warning", package.string()});
  EXPECT_TRUE(Succeeded(lintian)) << lintian.output << lintian.errors;
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
  EXPECT_EQ(lintian.output.find("W: "), std::string::npos) << lintian.output;
}

}  // namespace
