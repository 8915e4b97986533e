// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "console/console.h"
#include "game/game_setup.h"
#include "platform/files/system_calls.h"
#include "support/session.h"

namespace {

using check_testing::Centred;
using check_testing::ListingHeading;
using check_testing::RowOf;
using check_testing::SavedFile;
using check_testing::WriteFile;
using console::RunState;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Sound;

// The ^ in the expected rows stands where the next character goes. Typed text replaces the
// underscores from the left, so after "abc" it has moved three columns and the field is as wide as
// before.
TEST(OpenSavedFile, TheNameIsTypedOverAFieldOfUnderscores) {
  Session session;
  session.Press({"v"});
  ExpectRows(session, 10, R"(
          Enter the name of the data file that contains your numbers:           |
                             (Press RETURN to quit)                             |
                                                                                |
                    ^_______________________________________                    |
)");
  session.Press({"abc"});
  ExpectRows(session, 13, R"(
                    abc^____________________________________                    |
)");
}

// View and check share this name entry, so both must leave it alike: the first page shown, the
// same screen text as at the start, and no sound, which a message would have made.
TEST(OpenSavedFile, EnterAloneGoesBackToTheMenuWithoutAMessage) {
  for (const char* choice : {"v", "c"}) {
    Session session;
    const std::string startScreen = session.ScreenText();
    session.Press({choice, Enter});
    EXPECT_EQ(session.Screen().ShownPage(), 0) << choice;
    EXPECT_EQ(session.ScreenText(), startScreen) << choice;
    EXPECT_TRUE(session.Host().TakeSounds().empty()) << choice;
  }
}

// A missing file and a missing folder on the way to it give the same message, in both dialogues.
// The name field is cleared each time.
TEST(OpenSavedFile, AMissingFileIsAskedForAgain) {
  struct Case {
    std::string choice;
    std::string name;
  };
  for (const Case& c : {Case{"v", "missing.dta"}, Case{"v", "nodir/x.dta"},
                        Case{"c", "missing.dta"}, Case{"c", "nodir/x.dta"}}) {
    SCOPED_TRACE(c.choice + " " + c.name);
    Session session;
    // Present from the start, so that the second name typed opens.
    WriteFile(session.Directory() / "here.dta", SavedFile(49, 6, {}));
    session.Press({c.choice});
    session.Press({c.name, Enter});
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
    ExpectRows(session, 13, R"(
                    ^_______________________________________                    |
)");
    ExpectRows(session, 25, R"(
This file does not exist in the current or specified directory. Select again.   |
)");
    // The message stays while the next name is typed.
    session.Press({"here.dta", Enter});
    // The name that opened replaces the refused one in the shared run state.
    EXPECT_EQ(RunState.fileName, "here.dta");
    // From here the dialogues part: the view asks where the output goes, the check asks for the
    // winning numbers.
    if (c.choice == "v") {
      ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
    } else {
      ExpectRows(session, 3, R"(
                               here.dta is open.                                |
                                                                                |
       Enter the winning numbers, one at a time. Press <ENTER> when done.       |
                                                                                |
                    1 : ^                                                       |
)");
    }
  }
}

// A round trip through a real save: ten games are generated, listed and saved, then the file is
// viewed on the screen and repeated to the printer. Both outputs must show the same games.
TEST(ViewSavedFile, ListsASavedFileAsTheGeneratorDidThenRepeatsToThePrinter) {
  Session session;
  session.Press(GameSetupKeys("49", '1', "6", 'n') +
                Keys{"n", "10", Enter, "s", "x", "s", Enter, "q"});
  // The ten games stand at indexes 1 to 10, and the end of the range is exclusive. They are copied
  // before the view starts, so that the comparison does not hang on what it does to RunState.
  std::vector<std::string> games(RunState.games.begin() + 1, RunState.games.begin() + 11);
  // Cleared so that the 49 and 6 found after the view can only have come from the heading of the
  // file.
  game::GameSetup.highest = 0;
  game::GameSetup.pickCount = 0;
  session.Press({"vTIRVO.DTA", Enter});
  ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
  session.Press({"s"});
  ExpectRows(session, 12, R"(
                                  Pick 6 of 49                                  |
                                                                                |
)");
  for (std::size_t i = 0; i < games.size(); ++i) {
    // Ten games fill rows 14 to 23, which leaves row 24 blank above the choices. Centred drops up
    // to two leading blanks of a game, as the listing does.
    EXPECT_EQ(session.Row(14 + static_cast<int>(i)), RowOf(Centred(games[i])));
  }
  ExpectRows(session, 24, R"(
                                                                                |
                          <R>epeat output       <Q>uit                          |
)");
  EXPECT_EQ(game::GameSetup.highest, 49);
  EXPECT_EQ(game::GameSetup.pickCount, 6);
  // Other keys change nothing; "r" reads the file from its start again.
  session.Press({"x7"});
  ExpectRows(session, 25, R"(
                          <R>epeat output       <Q>uit                          |
)");
  // Empties the record of sounds, so that the check for silence below covers the repeat alone.
  session.Host().TakeSounds();
  // A key that arrives while the listing is printed.
  session.PressDuringOutput({"k"});
  session.Press({"rp"});
  ExpectRows(session, 25, R"(
                          <R>epeat output       <Q>uit                          |
)");
  EXPECT_TRUE(session.Host().TakeSounds().empty());  // the key did not pause the printer
  // The job was finished before the repeat menu came back.
  EXPECT_EQ(session.Host().PrintJobs().size(), 1u);
  session.Press({"q"});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // Built from the games copied before the save, not from the screen, so an error in reading the
  // file shows here too.
  std::string expected = ListingHeading("6", "49") + "\r\n\r\n";
  for (const std::string& game : games) expected += Centred(game) + "\r\n";
  EXPECT_EQ(session.Host().PrintJobs(), (std::vector<std::string>{expected}));
}

// With no games, the heading at row 22 is followed by its own blank line and the one above the
// choices. The numbers 100 and 10 also show the heading centred with three and two digits.
TEST(ViewSavedFile, AHeadingOnlyFileListsTheHeadingOnly) {
  Session session;
  WriteFile(session.Directory() / "empty.dta", SavedFile(100, 10, {}));
  session.Press({"vempty.dta", Enter, "s"});
  ExpectRows(session, 1, R"(
                                                                                |
)");
  ExpectRows(session, 21, R"(
                                                                                |
                                 Pick 10 of 100                                 |
                                                                                |
                                                                                |
                          <R>epeat output       <Q>uit                          |
)");
}

// A repeat opens the file again by its name instead of listing games it has kept, so a file
// removed in between leads back to the name entry with the usual message.
TEST(ViewSavedFile, ARepeatAfterTheFileWentAwayAsksForAName) {
  Session session;
  WriteFile(session.Directory() / "a.dta", SavedFile(49, 2, {"   1   2"}));
  // Its numbers differ from those of a.dta, so a heading left over from the first file would show.
  WriteFile(session.Directory() / "b.dta", SavedFile(9, 1, {"   9"}));
  session.Press({"va.dta", Enter, "s"});
  std::filesystem::remove(session.Directory() / "a.dta");
  session.Host().TakeSounds();
  session.Press({"r"});
  EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
  ExpectRows(session, 11, R"(
                             (Press RETURN to quit)                             |
                                                                                |
                    ^_______________________________________                    |
)");
  ExpectRows(session, 25, R"(
This file does not exist in the current or specified directory. Select again.   |
)");
  // After the new name the output is asked for again, hence the second "s". The listing then shows
  // "Pick 1 of 9" from b.dta.
  session.Press({"b.dta", Enter, "s"});
  ExpectRows(session, 21, R"(
                                   Pick 1 of 9                                  |
                                                                                |
                                        9                                       |
                                                                                |
                          <R>epeat output       <Q>uit                          |
)");
}

// The first listing is a finished job by the time the repeat fails. Leaving the name entry with
// Enter must neither drop it nor add an empty second job.
TEST(ViewSavedFile, APrintedListingIsKeptWhenTheRepeatQuitsAtTheNameEntry) {
  Session session;
  WriteFile(session.Directory() / "a.dta", SavedFile(49, 2, {"   1   2"}));
  session.Press({"va.dta", Enter, "p"});
  std::filesystem::remove(session.Directory() / "a.dta");
  session.Press({"r", Enter});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_EQ(session.Host().PrintJobs(),
            (std::vector<std::string>{ListingHeading("2", "49") + "\r\n\r\n" + Centred("   1   2") +
                                      "\r\n"}));
}

// The error that OpenRefused reports. It is kept outside the function because a plain function
// pointer can carry no state of its own.
int refusal = 0;
int OpenRefused(const char*, int, mode_t) {
  // The comma sets errno first and then yields -1, the way a failed open reports itself.
  return errno = refusal, -1;
}
// Memory that runs out as the file is opened.
int OpenWithoutMemory(const char*, int, mode_t) {
  throw std::bad_alloc();
}

// Every other name that does not open is said the same way, with its reason,
// and the name is asked again.
TEST(OpenSavedFile, ANameThatDoesNotOpenIsSaidAndAskedForAgain) {
  // With `refusal` at 0 and `memoryRunsOut` false the system's own open is used, and the name
  // fails by what it really refers to.
  struct Case {
    std::string name;
    std::string message;
    int refusal = 0;  // the error the system refuses to open with, if any
    bool memoryRunsOut = false;
  };
  // A component longer than the system allows cannot be typed in a line of
  // 255 characters here: the refusal comes through the seam, for a name long
  // enough to be shortened in the message.
  const std::string longName(40, 'n');
  // The message for the long name keeps only its last 12 characters: 12 for "Cannot open ", 3
  // dots, 12 letters and 52 for the rest make 79 columns, which fits the row of 80. The last three
  // cases show that the ending of the name decides: "missing/." is not reported as missing, though
  // nothing of that name exists.
  const std::vector<Case> cases = {
      {"folder", "Cannot open folder: it is a directory. Select again."},
      {"fifo", "Cannot open fifo: it is not an ordinary file. Select again."},
      {"device", "Cannot open device: it is not an ordinary file. Select again."},
      {longName,
       "Cannot open ..." + std::string(12, 'n') +
           ": the name is too long for the system. Select again.",
       ENAMETOOLONG},
      {"here.dta", "Cannot open here.dta: permission is denied. Select again.", EACCES},
      {"here.dta", "Cannot open here.dta: the disk reported an error. Select again.", EIO},
      {"here.dta", "Cannot open here.dta: there is not enough memory. Select again.", ENOMEM},
      {"here.dta", "Cannot open here.dta: there is not enough memory. Select again.", 0, true},
      // As at the save: a name ending in "/" or "/." names a directory.
      {"here.dta/", "Cannot open here.dta/: it is not an ordinary file. Select again."},
      {"here.dta/.", "Cannot open here.dta/.: it is not an ordinary file. Select again."},
      {"missing/.", "Cannot open missing/.: it is not an ordinary file. Select again."},
  };
  for (const std::string choice : {"v", "c"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(choice + " " + c.name);
      Session session;
      std::filesystem::create_directory(session.Directory() / "folder");
      // Nothing ever writes to this fifo, so an ordinary blocking open for reading would hang the
      // test here.
      ASSERT_EQ(mkfifo((session.Directory() / "fifo").c_str(), 0600), 0);
      // The link is followed to a character device, so the message is about the target and not
      // about the link.
      std::filesystem::create_symlink("/dev/null", session.Directory() / "device");
      WriteFile(session.Directory() / "here.dta", SavedFile(49, 6, {}));
      // Holds the replaced calls only for the cases that need them. An optional lets them be put
      // in place on a condition and taken away before the end of the scope.
      std::optional<platform::ScopedSystemCalls> refused;
      // Set for every case, so that no error is left over from the one before.
      refusal = c.refusal;
      if (c.refusal != 0) refused.emplace().Calls().open = OpenRefused;
      if (c.memoryRunsOut) refused.emplace().Calls().open = OpenWithoutMemory;
      session.Press({choice, c.name, Enter});
      // The system's own open must be back before the next names are typed, or here.dta would be
      // refused again below.
      refused.reset();
      ASSERT_FALSE(session.Left());
      EXPECT_EQ(session.Host().TakeSounds(), (std::vector<Sound>{{0, 0}}));
      ExpectRows(session, 13, R"(
                    ^_______________________________________                    |
)");
      // RowOf fills the message up to 80 columns, and the bar closes the row as in the rows
      // written out by hand.
      ExpectRows(session, 25, RowOf(c.message) + "|");
      // The missing-file message replaces the longer one whole.
      session.Press({"missing.dta", Enter});
      ExpectRows(session, 25, R"(
This file does not exist in the current or specified directory. Select again.   |
)");
      // After two refusals the same session still opens a good file, even where this very name was
      // refused before.
      session.Press({"here.dta", Enter});
      if (choice == "v") {
        ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
      } else {
        ExpectRows(session, 3, R"(
                               here.dta is open.                                |
)");
      }
    }
  }
}

// A name of any length opens: the lines that show it shorten it from the left.
TEST(OpenSavedFile, AFileNamedByAPathLongerThanARowOpens) {
  // 40 + 1 + 40 characters of folders and 10 for "/games.dta" make a name of 91, longer than a row
  // of 80.
  const std::string folders = std::string(40, 'd') + "/" + std::string(40, 'e');
  const std::string name = folders + "/games.dta";
  for (const std::string choice : {"v", "c"}) {
    Session session;
    std::filesystem::create_directories(session.Directory() / folders);
    WriteFile(session.Directory() / name, SavedFile(49, 2, {"   1   2"}));
    session.Press({choice, name, Enter});
    if (choice == "v") {
      session.Press({"s"});
      ExpectRows(session, 23, R"(
                                      1   2                                     |
)");
      continue;
    }
    // 3 dots, the last 68 characters of the name and the 9 of " is open." fill the row exactly.
    // Those 68 are 17 d's, a slash, 40 e's and "/games.dta".
    const std::string isOpen = "..." + name.substr(name.size() - 68) + " is open.";
    EXPECT_EQ(isOpen.size(), 80u);
    ExpectRows(session, 3, R"(
...ddddddddddddddddd/eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee/games.dta is open.|
)");
    // The one winning number, 1, is in the game 1 2, which gives the "1 Matches" looked for below.
    session.Press({"1", Enter, Enter, "ys"});
    // The longer text before it leaves less room for the name: 24 + 3 + 53 = 80, so only two d's
    // of the first folder remain.
    const std::string checking = "Checking for winners in ..." + name.substr(name.size() - 53);
    EXPECT_EQ(checking.size(), 80u);
    // Searched for in the whole screen, since the row it stands in is not what matters here. On
    // failure the screen is printed.
    EXPECT_NE(session.ScreenText().find(checking), std::string::npos) << session.ScreenText();
    EXPECT_NE(session.ScreenText().find("1 Matches"), std::string::npos);
  }
}

}  // namespace
