#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "platform/cp437.h"
#include "setup/game_setup.h"
#include "support/session.h"

namespace {

using testing_support::BreakKey;
using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;

int dialogueRuns = 0;
void CountingDialogue() {
  ++dialogueRuns;
  console::ClearPage();
  console::PrintLine("inside");
  console::GetKey();
}

shell::Dialogues Counting() {
  return {CountingDialogue, CountingDialogue, CountingDialogue};
}

TEST(StartScreen, MatchesTheGoldenScreen) {
  Session session;
  testing_support::ExpectGoldenScreen(session, "start_screen");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_EQ(session.Screen().At(0, 12, 40).colour, 0x1E);  // yellow on blue
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

TEST(StartScreen, LayoutOfTheMenu) {
  Session session;
  EXPECT_EQ(session.Row(10).substr(29, 22), "<G>enerate new numbers");
  EXPECT_EQ(session.Row(11).substr(29, 20), "<V>iew saved numbers");
  EXPECT_EQ(session.Row(12).substr(29, 19), "<C>heck for winners");
  EXPECT_EQ(session.Row(13).substr(29, 13), "<E>xit to DOS");
  EXPECT_EQ(session.Row(1), '\xC9' + std::string(78, '\xCD') + '\xBB');
  EXPECT_EQ(session.Row(9), '\xCC' + std::string(78, '\xCD') + '\xB9');
  EXPECT_EQ(session.Row(25), '\xC8' + std::string(78, '\xCD') + '\xBC');
  EXPECT_EQ(session.Row(2), '\xBA' + std::string(78, ' ') + '\xBA');
  for (int row = 15; row <= 24; ++row) {
    EXPECT_EQ(session.Row(row).front(), '\xBA');
    EXPECT_EQ(session.Row(row).back(), '\xBA');
  }
}

TEST(StartScreen, BannerTextsKeepTheirBounds) {
  Session session;
  // The notice: rows 15-24, rows 19 and 22 empty inside the frame.
  for (int row : {19, 22}) EXPECT_EQ(session.Row(row), session.Row(2));
  for (int row = 15; row <= 24; ++row) {
    const std::string inner = session.Row(row).substr(1, 78);
    EXPECT_LE(inner.find_last_not_of(' ') - inner.find_first_not_of(' ') + 1, 76u) << row;
  }
  const std::string authorship = session.Row(8).substr(1, 78);
  EXPECT_LE(authorship.find_last_not_of(' ') - authorship.find_first_not_of(' ') + 1, 29u);
}

TEST(MainMenu, ChoicesInEitherCaseRunTheirDialogue) {
  for (const char* key : {"g", "G", "c", "C", "v", "V"}) {
    dialogueRuns = 0;
    Session session({.pages = 2, .dialogues = Counting()});
    const std::string startScreen = session.ScreenText();
    session.Type(key);
    EXPECT_EQ(dialogueRuns, 1) << key;
    EXPECT_EQ(session.Screen().ShownPage(), 1);
    EXPECT_EQ(session.Row(1).substr(0, 6), "inside");
    session.Type("x");
    // Back on the start screen exactly as drawn, notice included.
    EXPECT_EQ(session.ScreenText(), startScreen) << key;
  }
}

TEST(MainMenu, OtherKeysChangeNothingAndMakeNoSound) {
  dialogueRuns = 0;
  Session session({.pages = 2, .dialogues = Counting()});
  const std::string startScreen = session.ScreenText();
  session.Press({Key("x"), Key("5"), testing_support::kEnter, Key("\x1b"), Key(" "),
                 ExtendedKey(72), ExtendedKey(80), ExtendedKey(68)});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(dialogueRuns, 0);
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  EXPECT_FALSE(session.Left());
}

// The exit choice, and a request to leave from the terminal wherever the
// program stands, all go out through the farewell.
TEST(MainMenu, ExitSaysGoodbye) {
  struct Way {
    const char* name;
    std::string typed;
    std::vector<platform::HostEvent> then;
  };
  const std::vector<Way> ways{
      {"e", "e", {}},
      {"E", "E", {}},
      {"request at the menu", "", {testing_support::FarewellRequest()}},
      {"request in a half-typed line", "g4", {testing_support::FarewellRequest()}},
      {"request at a yes/no question", "g49\r16\r", {testing_support::FarewellRequest()}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Session session;
    if (!way.typed.empty()) session.Type(way.typed);
    if (!way.then.empty()) session.Press(way.then);
    ASSERT_TRUE(session.Left());
    EXPECT_EQ(session.Exit().lastLine, "Goodbye and Good luck! Returning to system.");
    EXPECT_EQ(session.Exit().signal, 0);
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    EXPECT_EQ(session.Row(1), "Goodbye and Good luck! Returning to system." + std::string(37, ' '));
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(session.Row(row), std::string(80, ' '));
  }
}

TEST(BreakKeys, AtTheMenuWithTwoPagesNothingChanges) {
  Session session;
  const std::string startScreen = session.ScreenText();
  session.Press({BreakKey()});
  EXPECT_EQ(session.ScreenText(), startScreen);
  session.Press({Key("\x03")});  // Ctrl+C as a typed byte is the same break key
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_FALSE(session.Left());
}

TEST(BreakKeys, InsideADialogueReturnToTheMenu) {
  dialogueRuns = 0;
  Session session({.pages = 2, .dialogues = Counting()});
  const std::string startScreen = session.ScreenText();
  session.Type("g");
  session.Press({BreakKey()});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // The work page was cleared on the way back.
  EXPECT_EQ(session.Screen().RowText(1, 1), std::string(80, ' '));
  session.Type("g");
  EXPECT_EQ(dialogueRuns, 2);
}

TEST(SinglePage, StartsNormallyAndRedrawsTheMenuWithoutTheNotice) {
  std::vector<std::string> twoPages;
  {
    Session reference;
    for (int row = 1; row <= 25; ++row) twoPages.push_back(reference.Row(row));
  }
  auto row = [&](int number) { return twoPages[static_cast<std::size_t>(number - 1)]; };
  const std::string emptyInside = row(2);
  dialogueRuns = 0;
  Session session({.pages = 1, .dialogues = Counting()});
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  // A break key at the menu redraws it without the notice.
  session.Press({BreakKey()});
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  for (int r = 15; r <= 24; ++r) EXPECT_EQ(session.Row(r), emptyInside) << r;
  EXPECT_EQ(session.Row(25), row(25));
  session.Type("g");
  EXPECT_EQ(dialogueRuns, 1);
  EXPECT_EQ(session.Row(1).substr(0, 6), "inside");
  session.Type("x");
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  for (int r = 15; r <= 24; ++r) EXPECT_EQ(session.Row(r), emptyInside) << r;
}

}  // namespace
