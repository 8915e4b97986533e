// SPDX-License-Identifier: MIT
// The source release as a packager gets it: the tarball of `make dist`, the
// same bytes each time, holding the committed tree and nothing else; a plain
// configure of it builds, and its packages are the same bytes wherever and
// under whatever umask they are made. The packager's flags choose the
// optimisation, and only the release preset links the C++ runtime in.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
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

// Adjacent literals are joined at compile time, so TIRVO_VERSION has to be a macro for a string
// literal. The one name serves as the tarball's file name, as the folder it unpacks to and as the
// prefix that each entry must carry.
const std::string kReleaseName = "tirvo-" TIRVO_VERSION;
// The builds inside a test see no make of the test's own (its jobserver)
// and no SOURCE_DATE_EPOCH, as a packager's first build.
const std::vector<std::string> kOwnBuild{
    "MAKEFLAGS=", "MFLAGS=", "MAKELEVEL=", "SOURCE_DATE_EPOCH="};

class SourceRelease : public testing::Test {
 protected:
  void SetUp() override {
    // A skip inside SetUp keeps the test body from running at all, so the tests below need no
    // check of their own for git.
    if (!OnPath("git")) GTEST_SKIP() << "git is not installed";
    // One call answers two questions: the first line of output is the top folder, and --verify
    // HEAD makes the call fail in a repository that has no commit yet.
    const e2e::CommandResult top = e2e::RunCommand(
        {"git", "-C", TIRVO_SOURCE_DIR, "rev-parse", "--show-toplevel", "--verify", "HEAD"});
    // The order of the two conditions matters: front() on an empty vector is undefined, so the
    // output is looked at only after the command succeeded. The source path is made canonical
    // because git prints the top with symbolic links resolved. A source folder nested inside some
    // other repository fails the comparison and is skipped too.
    if (!release::Succeeded(top) ||
        Lines(top.output).front() != fs::canonical(TIRVO_SOURCE_DIR).string()) {
      GTEST_SKIP() << TIRVO_SOURCE_DIR << " is not the top of a git checkout with a commit, "
                   << "so there is no source release: " << top.errors;
    }
  }

  // `make dist`'s tarball, made in `folder`.
  fs::path MakeTarball(const fs::path& folder) {
    RunOrFail({TIRVO_DIST_SCRIPT, folder.string()});
    return folder / (kReleaseName + ".tar.gz");
  }

  // The tree of the tarball, unpacked in `folder`.
  fs::path Unpack(const fs::path& tarball, const fs::path& folder) {
    fs::create_directories(folder);
    RunOrFail({"tar", "-xzf", tarball.string(), "-C", folder.string()});
    return folder / kReleaseName;
  }

  // GoogleTest builds a new fixture for each test, so each test gets its own folder and fixed
  // names such as "first" or "unpacked" cannot collide between tests.
  testing_support::TemporaryDirectory directory{"tirvo-release"};
};

TEST_F(SourceRelease, TheTarballIsTheCommittedTreeAndTheSameBytesEachTime) {
  const fs::path first = MakeTarball(directory.Path() / "first");
  const fs::path second = MakeTarball(directory.Path() / "second");
  const std::string bytes = testing_support::ReadFileBytes(first);
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == testing_support::ReadFileBytes(second)) << first << " and " << second;
  const std::string sum = RunOrFail({"sha256sum", first.string()});
  EXPECT_EQ(testing_support::ReadFileBytes(first.parent_path() / "SHA256SUMS"),
            sum.substr(0, sum.find(' ')) + "  " + kReleaseName + ".tar.gz\n");

  std::vector<std::string> files;
  for (const std::string& entry : Lines(RunOrFail({"tar", "-tzf", first.string()}))) {
    EXPECT_EQ(entry.rfind(kReleaseName + "/", 0), 0u) << entry;
    if (entry.back() != '/') files.push_back(entry);
  }
  std::vector<std::string> committed;
  for (const std::string& file :
       Lines(RunOrFail({"git", "-C", TIRVO_SOURCE_DIR, "ls-tree", "-r", "--name-only", "HEAD"}))) {
    committed.push_back(kReleaseName + "/" + file);
  }
  std::sort(files.begin(), files.end());
  std::sort(committed.begin(), committed.end());
  EXPECT_EQ(files, committed);
}

TEST_F(SourceRelease, APlainConfigureOfItBuildsATirvoThatLoadsTheSystemsCxxRuntime) {
  const fs::path tree = Unpack(MakeTarball(directory.Path()), directory.Path() / "unpacked");
  const std::string build = (tree / "build").string();
  RunOrFail({TIRVO_CMAKE, "-S", tree.string(), "-B", build, "-DCMAKE_BUILD_TYPE=Release",
             "-DBUILD_TESTING=OFF"},
            kOwnBuild);
  RunOrFail({TIRVO_CMAKE, "--build", build, "-j", "8"}, kOwnBuild);

  const std::string program = build + "/tirvo";
  const std::vector<std::string> version = Lines(RunOrFail({program, "--version"}));
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(version.front(), "tirvo " TIRVO_VERSION)
      << "the tarball holds the commit at HEAD: a new version is committed before it is tested";
  if (!OnPath("objdump")) GTEST_SKIP() << "objdump is not installed (apt-get install binutils)";
  const std::string headers = RunOrFail({"objdump", "-p", program});
  // libstdc++ or, where the compiler links it, libc++.
  EXPECT_TRUE(headers.find("NEEDED               libstdc++.so.6\n") != std::string::npos ||
              headers.find("NEEDED               libc++.so.1\n") != std::string::npos)
      << headers;
}

// A release is the commit of the tag v + version: `make dist` of any other
// commit says so, and still makes the tarball. The checkout is a small one
// of the script and a CMakeLists.txt, with git configured by the test alone.
TEST(Dist, SaysWhenHeadIsNotTheCommitOfTheVersionsTag) {
  if (!OnPath("git")) GTEST_SKIP() << "git is not installed";
  testing_support::TemporaryDirectory directory{"tirvo-dist"};
  const fs::path checkout = directory.Path() / "checkout";
  fs::create_directories(checkout / "packaging");
  const fs::path script = checkout / "packaging/dist";
  fs::copy_file(TIRVO_DIST_SCRIPT, script);
  fs::permissions(script, fs::perms::owner_all);
  testing_support::WriteFileBytes(checkout / "CMakeLists.txt",
                                  "project(tirvo VERSION " TIRVO_VERSION " LANGUAGES CXX)\n");
  const std::vector<std::string> git{"HOME=" + directory.Path().string(),
                                     "GIT_CONFIG_NOSYSTEM=1",
                                     "GIT_AUTHOR_NAME=Tirvo",
                                     "GIT_AUTHOR_EMAIL=tirvo@example.org",
                                     "GIT_COMMITTER_NAME=Tirvo",
                                     "GIT_COMMITTER_EMAIL=tirvo@example.org"};
  const std::string in = checkout.string();
  const std::string tag = "v" TIRVO_VERSION;

  struct Step {
    std::string name;
    std::vector<std::vector<std::string>> commands;
    std::string said;  // on standard error; nothing when empty
  };
  const std::vector<Step> steps{
      {"no tag",
       {{"git", "-c", "init.defaultBranch=main", "init", "-q", in},
        {"git", "-C", in, "add", "."},
        {"git", "-C", in, "commit", "-q", "-m", "First"}},
       "dist: warning: there is no tag " + tag +
           ", so this is no release of " TIRVO_VERSION "; a release is tagged first: git tag -a " +
           tag + " -m \"Tirvo " TIRVO_VERSION "\"\n"},
      {"HEAD tagged", {{"git", "-C", in, "tag", "-a", tag, "-m", "Tirvo " TIRVO_VERSION}}, ""},
      {"a commit after the tag",
       {{"git", "-C", in, "commit", "-q", "--allow-empty", "-m", "Next"}},
       "dist: warning: HEAD is not the commit of the tag " + tag + " ("},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    for (const std::vector<std::string>& command : step.commands) RunOrFail(command, git);
    const fs::path output = directory.Path() / "output";
    fs::remove_all(output);
    const e2e::CommandResult dist = e2e::RunCommand({script.string(), output.string()}, git);
    EXPECT_TRUE(release::Succeeded(dist)) << dist.errors;
    if (step.said.empty()) {
      EXPECT_EQ(dist.errors, "");
    } else {
      EXPECT_EQ(dist.errors.rfind(step.said, 0), 0u) << dist.errors;
    }
    EXPECT_EQ(dist.output.rfind("dist: " + (output / kReleaseName).string() + ".tar.gz and ", 0),
              0u)
        << dist.output;
    EXPECT_TRUE(fs::exists(output / (kReleaseName + ".tar.gz")));
    EXPECT_TRUE(fs::exists(output / "SHA256SUMS"));
  }
}

// The .deb that `make package` made in `tree`.
fs::path MadePackage(const fs::path& tree) {
  for (const fs::directory_entry& entry : fs::directory_iterator(tree / "build/pkg")) {
    if (entry.path().extension() == ".deb") return entry.path();
  }
  ADD_FAILURE() << "no .deb in " << tree / "build/pkg";
  return {};
}

TEST_F(SourceRelease, MakePackageGivesTheSameBytesInAnotherFolderAndUnderAnotherUmask) {
  if (!OnPath("dpkg-buildflags")) GTEST_SKIP() << "dpkg-buildflags is not installed (dpkg-dev)";
  const fs::path tarball = MakeTarball(directory.Path());
  const fs::path one = Unpack(tarball, directory.Path() / "one");
  const fs::path other = Unpack(tarball, directory.Path() / "another" / "folder");

  const mode_t previous = umask(0002);
  RunOrFail({"make", "-C", one.string(), "package", "JOBS=8"}, kOwnBuild);
  umask(0022);
  RunOrFail({"make", "-C", other.string(), "package", "JOBS=8"}, kOwnBuild);
  umask(previous);

  const fs::path first = MadePackage(one);
  const fs::path second = MadePackage(other);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(testing_support::ReadFileBytes(first) == testing_support::ReadFileBytes(second))
      << "the packages of " << one << " and " << other << " differ (diffoscope shows how)";

  // Built with Debian's flags, the package has not even an information tag.
  if (!OnPath("lintian")) GTEST_SKIP() << "lintian is not installed (apt-get install lintian)";
  EXPECT_EQ(release::TagsButCutWords(
                RunOrFail({"lintian", "-I", "--fail-on", "error,warning", first.string()})),
            "");
}

// Whether this cmake is 3.25 or newer, as "cmake version 3.25.1" says.
bool CmakeReadsThePresets() {
  std::istringstream version(RunOrFail({TIRVO_CMAKE, "--version"}));
  std::string cmake;
  std::string word;
  int major = 0;
  int minor = 0;
  char dot = 0;
  version >> cmake >> word >> major >> dot >> minor;
  return major > 3 || (major == 3 && minor >= 25);
}

// The flags of a packager's build: Debian's with DEB_BUILD_OPTIONS=noopt,
// given as dh gives them (CXXFLAGS, build type None or Release) and as
// `make package` gives them to its preset.
TEST(PackagersBuild, ItsOptimisationLevelIsTheLastAndOnlyTheReleasePresetLinksTheRuntimeIn) {
  if (!OnPath("dpkg-buildflags")) GTEST_SKIP() << "dpkg-buildflags is not installed (dpkg-dev)";
  const std::string noopt = e2e::Trimmed(
      RunOrFail({"dpkg-buildflags", "--get", "CXXFLAGS"}, {"DEB_BUILD_OPTIONS=noopt"}));
  ASSERT_NE(noopt.find("-O0"), std::string::npos) << noopt;

  struct Case {
    std::string name;
    std::vector<std::string> configure;  // after -S and -B
    std::vector<std::string> environment;
    bool runtimeLinkedIn;
  };
  std::vector<Case> cases{
      {"build type None", {"-G", "Ninja", "-DCMAKE_BUILD_TYPE=None"}, {"CXXFLAGS=" + noopt}, false},
      {"build type Release",
       {"-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"},
       {"CXXFLAGS=" + noopt},
       false},
  };
  // The presets, where this cmake reads their version (3.25 on).
  if (CmakeReadsThePresets()) {
    cases.push_back(
        {"the pkg preset", {"--preset", "pkg", "-DCMAKE_CXX_FLAGS=" + noopt}, {}, false});
    cases.push_back(
        {"the release preset", {"--preset", "release", "-DCMAKE_CXX_FLAGS=" + noopt}, {}, true});
  }
  testing_support::TemporaryDirectory directory{"tirvo-flags"};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path build = directory.Path() / std::to_string(++number);
    std::vector<std::string> command{TIRVO_CMAKE, "-S",           TIRVO_SOURCE_DIR,
                                     "-B",        build.string(), "-DBUILD_TESTING=OFF"};
    command.insert(command.end(), c.configure.begin(), c.configure.end());
    RunOrFail(command, c.environment);

    const std::string commands = testing_support::ReadFileBytes(build / "compile_commands.json");
    const std::size_t main = commands.find(" -c " TIRVO_SOURCE_DIR "/src/main.cpp\"");
    ASSERT_NE(main, std::string::npos) << commands;
    const std::size_t start = commands.rfind("\"command\": ", main);
    std::string lastLevel;
    for (std::size_t at = commands.find(" -O", start); at < main;
         at = commands.find(" -O", at + 1)) {
      lastLevel = commands.substr(at + 1, commands.find(' ', at + 1) - at - 1);
    }
    EXPECT_EQ(lastLevel, "-O0") << commands.substr(start, main - start);

    const std::string ninja = testing_support::ReadFileBytes(build / "build.ninja");
    const std::size_t link = ninja.find("\nbuild tirvo: ");
    ASSERT_NE(link, std::string::npos);
    const std::string linkRule = ninja.substr(link, ninja.find("\n\n", link) - link);
    EXPECT_EQ(linkRule.find("-static-libstdc++") != std::string::npos, c.runtimeLinkedIn)
        << linkRule;
  }
}

}  // namespace
