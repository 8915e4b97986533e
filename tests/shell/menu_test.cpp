// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "game/game_setup.h"
#include "platform/pc/cp437.h"
#include "support/session.h"

namespace {

using testing_support::Break;
using testing_support::CtrlC;
using testing_support::Down;
using testing_support::Enter;
using testing_support::Esc;
using testing_support::ExpectRows;
using testing_support::ExpectScreen;
using testing_support::F10;
using testing_support::Keys;
using testing_support::Session;
using testing_support::Up;

// Each choice runs a dialogue that counts its runs in `runs`, shows
// "inside" and waits for a key.
shell::Dialogues Counting(int& runs) {
  // The lambda holds a reference to the caller's counter, so the counter must live as long as the
  // session. The tests declare it before the Session, which therefore goes first.
  const auto dialogue = [&runs] {
    ++runs;
    console::ClearPage();
    console::PrintLine("inside");
    // Waiting here keeps the dialogue open, which lets a test look at the screen from inside it or
    // break it off.
    console::GetKey();
  };
  // The three choices share one dialogue, so the counter tells that a choice ran, not which one.
  return {dialogue, dialogue, dialogue};
}

TEST(StartScreen, MatchesTheGoldenScreen) {
  Session session;
  testing_support::ExpectGoldenScreen(session, "start_screen");
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // The high digit of the attribute is the background, 1 for blue, and the low one the foreground,
  // E for yellow.
  EXPECT_EQ(session.Screen().At({12, 40}, 0).colour, 0x1E);  // yellow on blue
  EXPECT_TRUE(session.Host().TakeSounds().empty());
}

TEST(StartScreen, LayoutOfTheMenu) {
  Session session;
  ExpectRows(session, 1, R"(
╔══════════════════════════════════════════════════════════════════════════════╗|
║                                                                              ║|
)");
  ExpectRows(session, 9, R"(
╠══════════════════════════════════════════════════════════════════════════════╣|
║                            <G>enerate new numbers                            ║|
║                            <V>iew saved numbers                              ║|
║                            <C>heck for winners                               ║|
║                            <E>xit to DOS                                     ║|
)");
  ExpectRows(session, 25, R"(
╚══════════════════════════════════════════════════════════════════════════════╝|
)");
  for (int row = 15; row <= 24; ++row) {
    // A row comes back as code page 437 bytes, in which BA is the double vertical line of the
    // frame.
    EXPECT_EQ(session.Row(row).front(), '\xBA');
    EXPECT_EQ(session.Row(row).back(), '\xBA');
  }
}

TEST(StartScreen, BannerTextsKeepTheirBounds) {
  Session session;
  // The notice: rows 15-24, rows 19 and 22 empty inside the frame.
  for (int row : {19, 22}) EXPECT_EQ(session.Row(row), session.Row(2));
  for (int row = 15; row <= 24; ++row) {
    // Drops the frame's two columns and keeps the 78 between them.
    const std::string inner = session.Row(row).substr(1, 78);
    // The width runs from the first to the last character that is not blank. On the blank rows 19
    // and 22 both searches return npos, the difference is 0 and the width comes out as 1, which
    // passes.
    EXPECT_LE(inner.find_last_not_of(' ') - inner.find_first_not_of(' ') + 1, 76u) << row;
  }
  const std::string authorship = session.Row(8).substr(1, 78);
  EXPECT_LE(authorship.find_last_not_of(' ') - authorship.find_first_not_of(' ') + 1, 29u);
}

TEST(MainMenu, ChoicesInEitherCaseRunTheirDialogue) {
  for (const char* key : {"g", "G", "c", "C", "v", "V"}) {
    int runs = 0;
    // The counting dialogues replace the real ones, so this tests the menu alone.
    Session session({.pages = 2, .dialogues = Counting(runs)});
    const std::string startScreen = session.ScreenText();
    session.Press({key});
    EXPECT_EQ(runs, 1) << key;
    // The dialogue works on page 1 while the menu stays untouched on page 0, which is how the
    // start screen can come back exactly as it was.
    EXPECT_EQ(session.Screen().ShownPage(), 1);
    ExpectRows(session, 1, R"(
inside                                                                          |
)");
    // Any key would do: it ends the wait inside the dialogue, which then returns to the menu.
    session.Press({"x"});
    // Back on the start screen exactly as drawn, notice included.
    EXPECT_EQ(session.ScreenText(), startScreen) << key;
  }
}

TEST(MainMenu, OtherKeysChangeNothingAndMakeNoSound) {
  int runs = 0;
  Session session({.pages = 2, .dialogues = Counting(runs)});
  const std::string startScreen = session.ScreenText();
  // Typed letters, digits, control keys and extended keys are mixed in one go, since the menu must
  // pass over each kind alike.
  session.Press({"x5", Enter, Esc, " ", Up, Down, F10});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(session.Host().TakeSounds().empty());
  EXPECT_FALSE(session.Left());
}

// The exit choice, and a request to leave from the terminal wherever the
// program stands, all go out through the farewell.
TEST(MainMenu, ExitSaysGoodbye) {
  // One way out of the program: the keys typed first, then the events sent after them. Either part
  // may be empty.
  struct Way {
    const char* name;
    Keys typed;
    std::vector<platform::HostEvent> then;  // a request is not a key
  };
  // The requests arrive in different kinds of waiting: at the menu, after the 4 of an unfinished
  // number, and at the repeats question, which takes a single y or n.
  const std::vector<Way> ways{
      {"e", {"e"}, {}},
      {"E", {"E"}, {}},
      {"request at the menu", {}, {testing_support::FarewellRequest()}},
      {"request in a half-typed line", {"g4"}, {testing_support::FarewellRequest()}},
      {"request at a yes/no question",
       {"g49", Enter, "16", Enter},
       {testing_support::FarewellRequest()}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Session session;
    if (!way.typed.empty()) session.Press(way.typed);
    if (!way.then.empty()) session.Press(way.then);
    // The exit's details are read next, and they mean something only once the program has left.
    ASSERT_TRUE(session.Left());
    EXPECT_EQ(session.Exit().lastLine, "Goodbye and Good luck! Returning to system.");
    // No signal is reported, even where a request from the terminal ended the program.
    EXPECT_EQ(session.Exit().signal, 0);
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    // The 24 blank rows matter as much as the text: nothing of the menu or of a half-finished
    // dialogue may remain.
    ExpectScreen(session, R"(
Goodbye and Good luck! Returning to system.                                     |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)");
  }
}

TEST(BreakKeys, AtTheMenuWithTwoPagesNothingChanges) {
  Session session;
  const std::string startScreen = session.ScreenText();
  // With the menu on a page of its own, a break key has nothing to repair. The single-page test
  // below shows the other case.
  session.Press({Break});
  EXPECT_EQ(session.ScreenText(), startScreen);
  session.Press({CtrlC});  // Ctrl+C as a typed byte is the same break key
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_FALSE(session.Left());
}

TEST(BreakKeys, InsideADialogueReturnToTheMenu) {
  int runs = 0;
  Session session({.pages = 2, .dialogues = Counting(runs)});
  const std::string startScreen = session.ScreenText();
  // The g opens the dialogue, and the break key reaches it while it waits in GetKey, so it is left
  // midway and not by its own return.
  session.Press({"g", Break});
  EXPECT_EQ(session.ScreenText(), startScreen);
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  // The work page was cleared on the way back.
  EXPECT_EQ(session.Screen().RowText(1, 1), std::string(80, ' '));
  // A second run shows that the menu still takes choices after a dialogue was broken off.
  session.Press({"g"});
  EXPECT_EQ(runs, 2);
}

TEST(SinglePage, StartsNormallyAndRedrawsTheMenuWithoutTheNotice) {
  std::vector<std::string> twoPages;
  {
    // The block ends the reference session before the one under test is made; only the copied rows
    // are kept.
    Session reference;
    for (int row = 1; row <= 25; ++row) twoPages.push_back(reference.Row(row));
  }
  // Rows count from 1, the vector from 0.
  auto row = [&](int number) { return twoPages[static_cast<std::size_t>(number - 1)]; };
  // Row 2 is frame and blanks, just what a notice row looks like once the notice is gone.
  const std::string emptyInside = row(2);
  int runs = 0;
  Session session({.pages = 1, .dialogues = Counting(runs)});
  // The first drawing includes the notice with one page as with two; only redrawing leaves it out.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  // A break key at the menu redraws it without the notice.
  session.Press({Break});
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  for (int r = 15; r <= 24; ++r) EXPECT_EQ(session.Row(r), emptyInside) << r;
  EXPECT_EQ(session.Row(25), row(25));
  // With a single page the dialogue overwrites the menu itself, so coming back means drawing the
  // menu anew, again without the notice.
  session.Press({"g"});
  EXPECT_EQ(runs, 1);
  ExpectRows(session, 1, R"(
inside                                                                          |
)");
  session.Press({"x"});
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(session.Row(r), row(r)) << r;
  for (int r = 15; r <= 24; ++r) EXPECT_EQ(session.Row(r), emptyInside) << r;
}

}  // namespace
