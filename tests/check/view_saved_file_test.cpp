#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "console/console.h"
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
  // The check also refuses a name too long for its "Checking for winners in" line.
  const std::string tooLongToCheck(57, 'n');
  for (const Case& c : {Case{"v", "missing.dta"}, Case{"v", "nodir/x.dta"},
                        Case{"c", "missing.dta"}, Case{"c", tooLongToCheck}}) {
    Session session;
    WriteFile(session.Directory() / "here.dta", SavedFile(49, 6, {}));
    WriteFile(session.Directory() / tooLongToCheck, SavedFile(49, 6, {}));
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
  EXPECT_TRUE(session.Host().PrintJobs().empty());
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

TEST(ViewSavedFile, NamesUpTo71CharactersFitTheOpenLine) {
  Session session;
  const std::string longest(71, 'x');
  WriteFile(session.Directory() / longest, SavedFile(49, 6, {}));
  WriteFile(session.Directory() / (longest + "y"), SavedFile(49, 6, {}));
  session.Type("v" + longest + "\r");
  EXPECT_EQ(Trimmed(session.Row(10)), kDeviceQuestion);
  session.Type("sq");
  // One more and "... is open." passes 80 characters: failure 5 ends the program.
  session.Type("v" + longest + "y\r");
  ASSERT_TRUE(session.Left());
  EXPECT_EQ(session.Exit().lastLine.substr(0, 20), "Untrapped error # 5 ");
}

}  // namespace
