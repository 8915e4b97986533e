// SPDX-License-Identifier: MIT
// The manners of a full-screen terminal program: a window too small to show
// the screen takes no keys but the one that leaves, the size is the
// window's whatever LINES and COLUMNS say, NO_COLOR keeps the terminal's
// colours, and outside UTF-8 lines come from the terminal's own line-drawing
// set.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

using testing_support::CtrlC;
using testing_support::Enter;
using testing_support::KeyPress;
using testing_support::Keys;
using testing_support::Name;

const std::string kGoodbye = "Goodbye and Good luck! Returning to system.";
const std::string kMenu = "<E>xit to DOS";

bool HasRowWith(const Rows& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

class TirvoInASmallWindow : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
  }

  // 80 x 24, the default size of many terminals.
  void Shrink() {
    session.Resize(80, 24);
    ASSERT_TRUE(session.WaitForText("this window has 80 x 24.")) << Dump(session.Screen());
  }

  TmuxSession session;
};

TEST_F(TirvoInASmallWindow, TakesNoKeysAndComesBackAsItWas) {
  const Rows menu = session.StyledScreen();
  Shrink();
  EXPECT_TRUE(HasRowWith(session.Screen(), "Tirvo needs 80 x 25 characters,"));
  EXPECT_TRUE(HasRowWith(session.Screen(), "Press Q to leave Tirvo."));
  const Rows notice = session.Screen();

  // Keys typed blind: a choice, the exit choice, a line's end; and a break
  // key, which reaches the program but leaves the menu as it was.
  for (const KeyPress& key : Keys{"g", "e", CtrlC, Enter, "v", "1"}) {
    session.Press({key});
    ASSERT_TRUE(session.WaitUntilIdle()) << Name(key);
    EXPECT_EQ(session.Screen(), notice) << "after " << Name(key) << Dump(session.Screen());
  }

  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return session.StyledScreen() == menu; }))
      << Dump(session.StyledScreen());
  // And the program goes on taking keys.
  session.Press({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
}

// At the menu and in a half-typed line, upper or lower case.
TEST(TirvoInASmallWindowLeaving, TheNamedKeyLeavesThroughTheFarewellWithStatus0) {
  TIRVO_SKIP_WITHOUT_TMUX();
  struct Place {
    const char* name;
    Keys keys;
    const char* shown;
    const char* leaveKey;
  };
  for (const Place& place :
       {Place{"the menu", {}, kMenu.c_str(), "q"},
        Place{"a half-typed line", {"g", "4"}, "Highest valid number in game", "Q"}}) {
    SCOPED_TRACE(place.name);
    TmuxSession session;
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    if (!place.keys.empty()) session.Press(place.keys);
    ASSERT_TRUE(session.WaitForText(place.shown)) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
    session.Resize(80, 24);
    ASSERT_TRUE(session.WaitForText("Press Q to leave Tirvo.")) << Dump(session.Screen());
    session.Press({place.leaveKey});
    EXPECT_EQ(session.WaitForExitStatus(), 0);
    EXPECT_EQ(session.LastLineLeftInTheShell(), kGoodbye);
    ExpectTerminalRestored(session);
  }
}

// A file of two million games: a listing that lasts over a second.
constexpr const char* kLongFile = "long.dta";
constexpr int kLongFileGames = 2'000'000;
const std::string kGame = "\"   1   2   3   4   5   6\"\r\n";
const std::string kListingEnd = "<R>epeat output       <Q>uit";

class TirvoListingInASmallWindow : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    std::string games;
    for (int game = 0; game < 10'000; ++game) games += kGame;
    std::ofstream file(session.Directory() + "/" + kLongFile, std::ios::binary);
    file << " 49            6 \r\n";
    for (int block = 0; block < kLongFileGames / 10'000; ++block) file << games;
    file.close();
    fileSize = std::filesystem::file_size(session.Directory() + "/" + kLongFile);

    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    session.Press({"v"});
    ASSERT_TRUE(session.WaitForText("(Press RETURN to quit)")) << Dump(session.Screen());
    session.Press({kLongFile, Enter});
    ASSERT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
    session.Press({"s"});
    ASSERT_TRUE(session.WaitForText("1   2   3   4   5   6")) << Dump(session.Screen());
    session.Resize(40, 10);
    ASSERT_TRUE(session.WaitForText("this window has 40 x 10.")) << Dump(session.Screen());
  }

  // Where Tirvo's descriptor of the listed file stands; -1 without one.
  long long ListingOffset() {
    const std::string pid = std::to_string(session.TirvoPid());
    const auto listed = std::filesystem::canonical(session.Directory() + "/" + kLongFile);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + pid + "/fd")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path(), error) != listed) continue;
      std::ifstream info("/proc/" + pid + "/fdinfo/" + entry.path().filename().string());
      for (std::string field; info >> field;) {
        long long value = 0;
        if (info >> value && field == "pos:") return value;
      }
    }
    return -1;
  }

  TmuxSession session;
  std::uintmax_t fileSize = 0;
};

TEST_F(TirvoListingInASmallWindow, StopsBehindTheNoticeAndGoesOnWhenTheWindowIsLargeEnough) {
  ASSERT_TRUE(session.WaitUntilIdle());
  const long long stoppedAt = ListingOffset();
  EXPECT_GT(stoppedAt, 0);
  EXPECT_LT(stoppedAt, static_cast<long long>(fileSize));
  // Still there once Tirvo has been idle a while longer.
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(ListingOffset(), stoppedAt);
  EXPECT_FALSE(HasRowWith(session.Screen(), kListingEnd));

  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return HasRowWith(session.Screen(), kListingEnd); },
                                std::chrono::seconds(60)))
      << Dump(session.Screen());
}

// As with the window large: back at the menu, the listing abandoned.
TEST_F(TirvoListingInASmallWindow, CtrlCBehindTheNoticeReturnsToTheMenu) {
  session.Press({CtrlC});
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
  EXPECT_EQ(ListingOffset(), -1);
}

// LINES and COLUMNS left over from another window: the screen is drawn for
// the real size, at start and after a resize.
TEST(TirvoWithStaleLinesAndColumns, DrawsForTheWindowsOwnSize) {
  TIRVO_SKIP_WITHOUT_TMUX();
  const std::string top = "╔" + Repeat("═", 78) + "╗";
  struct Case {
    int columns, rows;
    const char* lines;
    const char* columnsVariable;
  };
  for (const Case& c : {Case{80, 25, "10", "40"}, Case{100, 30, "60", "200"}}) {
    SCOPED_TRACE("LINES=" + std::string(c.lines) + " COLUMNS=" + c.columnsVariable + " in " +
                 std::to_string(c.columns) + " x " + std::to_string(c.rows));
    TmuxSession session;
    session.Resize(c.columns, c.rows);
    session.StartTirvo(
        {std::string("LINES=") + c.lines, std::string("COLUMNS=") + c.columnsVariable});
    const auto drawnAt = [&](int columns, int rows) {
      return [&session, &top, columns, rows] {
        const Rows screen = session.Screen();
        const int row = (rows - 25) / 2;
        return screen.size() == static_cast<std::size_t>(rows) &&
               Columns(screen[static_cast<std::size_t>(row)], (columns - 80) / 2 + 1, 80) == top &&
               HasRowWith(screen, kMenu);
      };
    };
    EXPECT_TRUE(session.WaitUntil(drawnAt(c.columns, c.rows))) << Dump(session.Screen());
    session.Resize(90, 27);
    EXPECT_TRUE(session.WaitUntil(drawnAt(90, 27))) << Dump(session.Screen());
  }
}

// Set and not empty: no colour pair and no attribute anywhere, also where
// the terminal has 8 colours and a bright one would be bold. Empty: colours.
TEST(TirvoWithNoColor, ShowsTheTerminalsOwnColoursAndNoBold) {
  TIRVO_SKIP_WITHOUT_TMUX();
  struct Case {
    std::string noColor;
    std::string term;
    bool coloured;
  };
  for (const Case& c : {Case{"1", "xterm-256color", false}, Case{"yes", "xterm", false},
                        Case{"", "xterm-256color", true}}) {
    SCOPED_TRACE("NO_COLOR='" + c.noColor + "' TERM=" + c.term);
    TmuxSession session;
    session.StartTirvo({"NO_COLOR=" + c.noColor, "TERM=" + c.term});
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    // Into a dialogue too, whose question is on the work page.
    session.Press({"g"});
    ASSERT_TRUE(session.WaitForText("Highest valid number in game")) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
    const Rows styled = session.StyledScreen();
    EXPECT_EQ(HasRowWith(styled, "{"), c.coloured) << Dump(styled);
  }
}

// The frame of the start screen outside UTF-8: the double lines as the
// single ones of the terminal's set; ASCII where there is no set to use.
TEST(TirvoOutsideUtf8, DrawsTheFrameWithTheTerminalsLines) {
  TIRVO_SKIP_WITHOUT_TMUX();
  struct Case {
    std::string term;
    const char* top;      // rows 1 and 2
    const char* divider;  // row 9
  };
  const std::vector<Case> cases{
      {"xterm-256color", R"(
┌──────────────────────────────────────────────────────────────────────────────┐|
│                                                                              │|
)",
       R"(
├──────────────────────────────────────────────────────────────────────────────┤|
)"},
      // No line-drawing set in its terminfo entry.
      {"xterm-r5", R"(
+------------------------------------------------------------------------------+|
|                                                                              ||
)",
       R"(
+------------------------------------------------------------------------------+|
)"},
      // The Linux console ignores the switch to the set in its UTF-8 mode.
      {"linux", R"(
+------------------------------------------------------------------------------+|
|                                                                              ||
)",
       R"(
+------------------------------------------------------------------------------+|
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM=" + c.term);
    TmuxSession session;
    session.StartTirvo({"LC_ALL=C", "TERM=" + c.term});
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
    const Rows rows = session.LineDrawnScreen();
    ASSERT_EQ(rows.size(), 25u) << Dump(rows);
    EXPECT_TRUE(testing_support::BlockMatches(rows, std::nullopt, 1, c.top));
    EXPECT_TRUE(testing_support::BlockMatches(rows, std::nullopt, 9, c.divider));
  }
}

// Every box-drawing code of a game read from a file, whoever wrote it,
// comes out as its nearest line of the set.
TEST(TirvoOutsideUtf8, DrawsEveryBoxCharacterOfAGameWithTheTerminalsLines) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  std::string game;
  for (int code = 179; code <= 218; ++code) game += static_cast<char>(code);
  std::ofstream(session.Directory() + "/BOX.DTA", std::ios::binary)
      << " 49            6 \r\n\"" << game << "\"\r\n";
  session.StartTirvo({"LC_ALL=C"});
  ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
  session.Press({"v"});
  ASSERT_TRUE(session.WaitForText("(Press RETURN to quit)")) << Dump(session.Screen());
  session.Press({"BOX.DTA", Enter});
  ASSERT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
  session.Press({"s"});
  ASSERT_TRUE(session.WaitForText("<Q>uit")) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  // │┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌
  const std::string lines = "│┤┤┤┐┐┤│┐┘┘┘┐└┴┬├─┼├├└┌┴┬├─┼┴┴┬┬└└┌┌┼┼┘┌";
  EXPECT_TRUE(HasRowWith(session.LineDrawnScreen(), lines)) << Dump(session.LineDrawnScreen());
}

}  // namespace
}  // namespace e2e
