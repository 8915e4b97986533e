#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "console/console.h"
#include "platform/system_calls.h"
#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using check_testing::Centred;
using check_testing::ListingHeading;
using check_testing::RowOf;
using check_testing::SavedFile;
using check_testing::WriteFile;
using console::CentreText;
using console::RunState;
using testing_support::Session;
using testing_support::Sound;
using testing_support::Trimmed;

const std::string kNotFound =
    "This file does not exist in the current or specified directory. Select again.";
const std::string kNameField = RowOf(std::string(20, ' ') + std::string(40, '_'));
const std::string kViewChoices = RowOf(CentreText("<R>epeat output       <Q>uit"));
const std::string kDeviceQuestion = CentreText("Output to <S>creen or <P>rinter?");

TEST(OpenSavedFile, TheNameIsTypedOverAFieldOfUnderscores) {
  Session session;
  session.Type("v");
  EXPECT_EQ(session.Row(10), RowOf(std::string(10, ' ') +
                                   "Enter the name of the data file that contains your numbers:"));
  EXPECT_EQ(session.Row(11), RowOf(std::string(29, ' ') + "(Press RETURN to quit)"));
  EXPECT_EQ(session.Row(13), kNameField);
  EXPECT_EQ(session.Cursor(), (platform::Position{13, 21}));
  session.Type("abc");
  EXPECT_EQ(session.Row(13).substr(18, 8), "  abc___");
}

TEST(OpenSavedFile, EnterAloneGoesBackToTheMenuWithoutAMessage) {
  for (const char* choice : {"v", "c"}) {
    Session session;
    const std::string startScreen = session.ScreenText();
    session.Type(choice);
    session.Type("\r");
    EXPECT_EQ(session.Screen().ShownPage(), 0) << choice;
    EXPECT_EQ(session.ScreenText(), startScreen) << choice;
    EXPECT_TRUE(session.Host().TakeSounds().empty()) << choice;
  }
}

TEST(OpenSavedFile, AMissingFileIsAskedForAgain) {
  struct Case {
    std::string choice;
    std::string name;
  };
  for (const Case& c : {Case{"v", "missing.dta"}, Case{"v", "nodir/x.dta"},
                        Case{"c", "missing.dta"}, Case{"c", "nodir/x.dta"}}) {
    Session session;
    WriteFile(session.Directory() / "here.dta", SavedFile(49, 6, {}));
    session.Type(c.choice);
    session.Type(c.name + "\r");
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}})) << c.name;
    EXPECT_EQ(session.Row(25), RowOf(kNotFound)) << c.name;
    EXPECT_EQ(session.Row(13), kNameField) << c.name;
    EXPECT_EQ(session.Cursor(), (platform::Position{13, 21})) << c.name;
    // The message stays while the next name is typed.
    session.Type("here.dta\r");
    EXPECT_EQ(RunState.fileName, "here.dta");
    if (c.choice == "v") {
      EXPECT_EQ(Trimmed(session.Row(10)), kDeviceQuestion);
    } else {
      EXPECT_EQ(session.Row(3), RowOf(CentreText("here.dta is open.")));
      EXPECT_EQ(session.Cursor(), (platform::Position{7, 25}));
    }
  }
}

TEST(ViewSavedFile, ListsASavedFileAsTheGeneratorDidThenRepeatsToThePrinter) {
  Session session;
  session.Type("g49\r16\rnnn" + std::string("10\r") + "s" + "x" + "s" + "\r" + "q");
  std::vector<std::string> games(RunState.games.begin() + 1, RunState.games.begin() + 11);
  setup::GameSetup.highest = 0;
  setup::GameSetup.pickCount = 0;
  session.Type("vTIRVO.DTA\r");
  EXPECT_EQ(Trimmed(session.Row(10)), kDeviceQuestion);
  session.Type("s");
  EXPECT_EQ(session.Row(12), RowOf(ListingHeading("6", "49")));
  EXPECT_EQ(Trimmed(session.Row(13)), "");
  for (std::size_t i = 0; i < games.size(); ++i) {
    EXPECT_EQ(session.Row(14 + static_cast<int>(i)), RowOf(Centred(games[i])));
  }
  EXPECT_EQ(Trimmed(session.Row(24)), "");
  EXPECT_EQ(session.Row(25), kViewChoices);
  EXPECT_EQ(setup::GameSetup.highest, 49);
  EXPECT_EQ(setup::GameSetup.pickCount, 6);
  // Other keys change nothing; "r" reads the file from its start again.
  session.Type("x7");
  EXPECT_EQ(session.Row(25), kViewChoices);
  session.Host().TakeSounds();
  session.PressDuringOutput({testing_support::Key("k")});
  session.Type("rp");
  EXPECT_EQ(session.Row(25), kViewChoices);
  EXPECT_TRUE(session.Host().TakeSounds().empty());  // the key did not pause the printer
  // The job was finished before the repeat menu came back.
  EXPECT_EQ(session.Host().PrintJobs().size(), 1u);
  session.Type("q");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  std::string expected = ListingHeading("6", "49") + "\r\n\r\n";
  for (const std::string& game : games) expected += Centred(game) + "\r\n";
  EXPECT_EQ(session.Host().PrintJobs(), (std::vector<std::string>{expected}));
}

TEST(ViewSavedFile, AHeadingOnlyFileListsTheHeadingOnly) {
  Session session;
  WriteFile(session.Directory() / "empty.dta", SavedFile(100, 10, {}));
  session.Type("vempty.dta\rs");
  EXPECT_EQ(session.Row(22), RowOf(ListingHeading("10", "100")));
  for (int row : {1, 21, 23, 24}) EXPECT_EQ(Trimmed(session.Row(row)), "") << row;
  EXPECT_EQ(session.Row(25), kViewChoices);
}

TEST(ViewSavedFile, ARepeatAfterTheFileWentAwayAsksForAName) {
  Session session;
  WriteFile(session.Directory() / "a.dta", SavedFile(49, 2, {"   1   2"}));
  WriteFile(session.Directory() / "b.dta", SavedFile(9, 1, {"   9"}));
  session.Type("va.dta\rs");
  std::filesystem::remove(session.Directory() / "a.dta");
  session.Host().TakeSounds();
  session.Type("r");
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  EXPECT_EQ(Trimmed(session.Row(11)), std::string(29, ' ') + "(Press RETURN to quit)");
  EXPECT_EQ(session.Row(13), kNameField);
  EXPECT_EQ(session.Row(25), RowOf(kNotFound));
  session.Type("b.dta\rs");
  EXPECT_EQ(session.Row(21), RowOf(ListingHeading("1", "9")));
  EXPECT_EQ(session.Row(23), RowOf(Centred("   9")));
  EXPECT_EQ(session.Row(25), kViewChoices);
}

TEST(ViewSavedFile, APrintedListingIsKeptWhenTheRepeatQuitsAtTheNameEntry) {
  Session session;
  WriteFile(session.Directory() / "a.dta", SavedFile(49, 2, {"   1   2"}));
  session.Type("va.dta\rp");
  std::filesystem::remove(session.Directory() / "a.dta");
  session.Type("r\r");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_EQ(session.Host().PrintJobs(),
            (std::vector<std::string>{ListingHeading("2", "49") + "\r\n\r\n" + Centred("   1   2") +
                                      "\r\n"}));
}

int refusal = 0;
int OpenRefused(const char*, int, mode_t) {
  return errno = refusal, -1;
}

// Every other name that does not open is said the same way, with its reason,
// and the name is asked again.
TEST(OpenSavedFile, ANameThatDoesNotOpenIsSaidAndAskedForAgain) {
  struct Case {
    std::string name;
    std::string message;
    int refusal = 0;  // the error the system refuses to open with, if any
  };
  // A component longer than the system allows cannot be typed in a line of
  // 255 characters here: the refusal comes through the seam, for a name long
  // enough to be shortened in the message.
  const std::string longName(40, 'n');
  const std::vector<Case> cases = {
      {"folder", "Cannot open folder: it is not an ordinary file. Select again."},
      {"fifo", "Cannot open fifo: it is not an ordinary file. Select again."},
      {"device", "Cannot open device: it is not an ordinary file. Select again."},
      {longName,
       "Cannot open ..." + std::string(12, 'n') +
           ": the name is too long for the system. Select again.",
       ENAMETOOLONG},
      {"here.dta", "Cannot open here.dta: permission is denied. Select again.", EACCES},
      {"here.dta", "Cannot open here.dta: the disk reported an error. Select again.", EIO},
  };
  for (const std::string choice : {"v", "c"}) {
    for (const Case& c : cases) {
      Session session;
      std::filesystem::create_directory(session.Directory() / "folder");
      ASSERT_EQ(mkfifo((session.Directory() / "fifo").c_str(), 0600), 0);
      std::filesystem::create_symlink("/dev/null", session.Directory() / "device");
      WriteFile(session.Directory() / "here.dta", SavedFile(49, 6, {}));
      std::optional<platform::ScopedSystemCalls> refused;
      refusal = c.refusal;
      if (c.refusal != 0) refused.emplace().Calls().open = OpenRefused;
      session.Type(choice + c.name + "\r");
      refused.reset();
      ASSERT_FALSE(session.Left()) << choice << c.name;
      EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}})) << choice << c.name;
      EXPECT_EQ(session.Row(25), RowOf(c.message)) << choice << c.name;
      EXPECT_EQ(session.Row(13), kNameField) << choice << c.name;
      EXPECT_EQ(session.Cursor(), (platform::Position{13, 21})) << choice << c.name;
      // The missing-file message replaces the longer one whole.
      session.Type("missing.dta\r");
      EXPECT_EQ(session.Row(25), RowOf(kNotFound)) << choice << c.name;
      session.Type("here.dta\r");
      if (choice == "v") {
        EXPECT_EQ(Trimmed(session.Row(10)), kDeviceQuestion) << c.name;
      } else {
        EXPECT_EQ(session.Row(3), RowOf(CentreText("here.dta is open."))) << c.name;
      }
    }
  }
}

// A name of any length opens: the lines that show it shorten it from the left.
TEST(OpenSavedFile, AFileNamedByAPathLongerThanARowOpens) {
  const std::string folders = std::string(40, 'd') + "/" + std::string(40, 'e');
  const std::string name = folders + "/games.dta";
  for (const std::string choice : {"v", "c"}) {
    Session session;
    std::filesystem::create_directories(session.Directory() / folders);
    WriteFile(session.Directory() / name, SavedFile(49, 2, {"   1   2"}));
    session.Type(choice + name + "\r");
    if (choice == "v") {
      session.Type("s");
      EXPECT_EQ(session.Row(23), RowOf(Centred("   1   2")));
      continue;
    }
    const std::string isOpen = "..." + name.substr(name.size() - 68) + " is open.";
    EXPECT_EQ(isOpen.size(), 80u);
    EXPECT_EQ(session.Row(3), isOpen);
    session.Type("1\r\rys");
    const std::string checking = "Checking for winners in ..." + name.substr(name.size() - 53);
    EXPECT_EQ(checking.size(), 80u);
    EXPECT_NE(session.ScreenText().find(checking), std::string::npos) << session.ScreenText();
    EXPECT_NE(session.ScreenText().find("1 Matches"), std::string::npos);
  }
}

}  // namespace
