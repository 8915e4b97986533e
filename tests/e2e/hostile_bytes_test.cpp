// SPDX-License-Identifier: MIT
// A saved file whose games hold escape sequences and control codes, viewed
// and checked in a real terminal: every byte is a glyph of code page 437 on
// the screen, and nothing acts on the terminal. Each hostile listing is
// compared with the same listing of a harmless file, taken at the same wait.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

// The glyphs of codes 0-31 (0 draws as a blank).
const std::array<const char*, 32> kControlGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

// Knows only the bytes that the hostile games use. Codes below 32 come from the table, so 0x1B
// gives "←", and 0x20 to 0x7E stand for themselves. A new game with another high byte needs its
// own line here; until then the test fails but runs on with "?".
std::string Glyph(unsigned char byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 0x7F) return "⌂";
  if (byte == 0x90) return "É";
  if (byte == 0x9B) return "¢";
  if (byte == 0x9D) return "¥";
  if (byte < 0x7F) return std::string(1, static_cast<char>(byte));
  ADD_FAILURE() << "no glyph written down for byte " << static_cast<int>(byte);
  return "?";
}

// Walks the string by its length, so a NUL inside a game becomes a blank instead of ending the
// text: "NUL\x00inside" gives "NUL inside". The result is UTF-8 and may hold more bytes than the
// game has characters.
std::string Glyphs(const std::string& bytes) {
  std::string text;
  for (char byte : bytes) text += Glyph(static_cast<unsigned char>(byte));
  return text;
}

using namespace std::string_literals;
using testing_support::Enter;

// Each at most 40 bytes, the most a game keeps.
const std::vector<std::string> kHostileGames = {
    "\x1b[2J\x1b[10;10HX\x07 cleared",
    "\x1b]0;pwned\x07\x1b]2;pwned\x1b\\",
    "\x1b[?1049l\x1b[?25l\x1b[4h\x1b[?7l",
    "\x1b[?1000h\x1b[?1006h\x1b"
    "c\x0e\x0f\x08\x09\x0b\x0c\x7f",
    "\x9b"
    "2J\x90\x9d\r\x01\x02\x1a\x1c\x1d\x1e\x1f"s,
    "NUL\x00inside\x1b[6n\x05\x1b[c"s,
};

// As many games, of harmless bytes.
const std::vector<std::string> kPlainGames = {"   1   2   3", "   4   5   6", "   7   8   9",
                                              "  10  11  12", "  13  14  15", "  16  17  18"};

void WriteSavedFile(const TmuxSession& session, const std::string& name,
                    const std::vector<std::string>& games) {
  // Binary mode keeps the control bytes and the CR LF ends exactly as written here.
  std::ofstream file(session.Directory() + "/" + name, std::ios::binary);
  file << " 49            6 \r\n";
  // Streaming a std::string writes its full size, embedded NULs included. The bytes go out
  // unescaped between the quotes.
  for (const std::string& game : games) file << '"' << game << "\"\r\n";
}

// What the program must leave alone: the terminal's title and modes, and
// the rows and columns around its 80 x 25 area.
struct Terminal {
  std::string title;
  std::string modes;
  Rows outside;
  // Compares every member, so a field added to the struct joins the check by itself.
  bool operator==(const Terminal&) const = default;
};

constexpr int kColumns = 100;
constexpr int kRows = 31;
// With 31 rows and 100 columns this gives 3 rows above the program's area and 10 columns to its
// left: the area is rows 4 to 28 and columns 11 to 90.
constexpr int kTop = (kRows - 25) / 2;
constexpr int kLeft = (kColumns - 80) / 2;

Terminal TerminalAround(TmuxSession& session) {
  Terminal terminal;
  terminal.title = session.PaneFormat("#{pane_title}");
  terminal.modes = session.PaneFormat(
      "alternate #{alternate_on} cursor #{cursor_flag} insert #{insert_flag} "
      "keypad #{keypad_flag} #{keypad_cursor_flag} mouse #{mouse_any_flag} "
      "#{mouse_button_flag} #{mouse_standard_flag} #{mouse_all_flag} #{mouse_sgr_flag} "
      "#{mouse_utf8_flag} origin #{origin_flag} wrap #{wrap_flag}");
  // Blanks the terminal was sent and cells it never was look the same: only
  // what stands outside the page counts, not how the program drew it.
  const Rows screen = session.Screen();
  for (int row = 1; row <= static_cast<int>(screen.size()); ++row) {
    const std::string& text = screen[static_cast<std::size_t>(row - 1)];
    if (row <= kTop || row > kTop + 25) {
      terminal.outside.push_back(Trimmed(text));
    } else {
      terminal.outside.push_back(Trimmed(Columns(text, 1, kLeft)) + "|" +
                                 Trimmed(Columns(text, kLeft + 81, kColumns - kLeft - 80)));
    }
  }
  return terminal;
}

std::string Describe(const Terminal& terminal) {
  return "title \"" + terminal.title + "\", " + terminal.modes + ", outside:\n" +
         Dump(terminal.outside);
}

// Looks within single rows, so a text broken across two rows is not found.
bool Shows(const Rows& screen, const std::string& text) {
  for (const std::string& row : screen) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

class HostileBytes : public testing::Test {
 protected:
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    WriteSavedFile(session, "plain.dta", kPlainGames);
    WriteSavedFile(session, "hostile.dta", kHostileGames);
    session.Resize(kColumns, kRows);
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  }

  // The view's listing of `name`, left at its repeat question.
  void View(const std::string& name) {
    // Needs the opening menu on the screen. A failed ASSERT leaves only this helper, which is why
    // the test wraps its calls in ASSERT_NO_FATAL_FAILURE.
    session.Press({"v"});
    ASSERT_TRUE(session.WaitForText("(Press RETURN to quit)")) << Dump(session.Screen());
    session.Press({name, Enter});
    ASSERT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
    session.Press({"s"});
    ASSERT_TRUE(session.WaitForText("<R>epeat output       <Q>uit")) << Dump(session.Screen());
    // The prompt can be seen while output is still arriving; the callers read the screen and modes
    // straight after this.
    ASSERT_TRUE(session.WaitUntilIdle());
  }

  // The check of `name` without winning numbers, left at its closing prompt.
  void Check(const std::string& name) {
    session.Press({"c"});
    ASSERT_TRUE(session.WaitForText("(Press RETURN to quit)")) << Dump(session.Screen());
    session.Press({name, Enter});
    ASSERT_TRUE(session.WaitForText("Press <ENTER> when done.")) << Dump(session.Screen());
    // Enter with no number typed ends the list at once, so every game must then count 0 matches.
    session.Press({Enter});
    ASSERT_TRUE(session.WaitForText("Is this correct [Y/N]?")) << Dump(session.Screen());
    session.Press({"y"});
    ASSERT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
    session.Press({"s"});
    ASSERT_TRUE(session.WaitForText("Press any key to return to opening menu."))
        << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
  }

  // `key` depends on the prompt left behind: "q" answers the view's repeat question, while the
  // check's closing prompt takes any key.
  void BackToTheMenu(const std::string& key) {
    session.Press({key});
    ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  }

  TmuxSession session;
};

TEST_F(HostileBytes, AreGlyphsInTheViewAndTheCheckAndNeverReachTheTerminal) {
  const std::string title = session.PaneFormat("#{pane_title}");
  // Were this already the title, the hostile game that sets it could change nothing that the
  // comparisons would notice.
  ASSERT_NE(title, "pwned");

  ASSERT_NO_FATAL_FAILURE(View("plain.dta"));
  // Taken at the same prompt as the hostile listing's, since modes such as the cursor's may differ
  // from prompt to prompt.
  const Terminal afterPlainView = TerminalAround(session);
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu("q"));
  ASSERT_NO_FATAL_FAILURE(View("hostile.dta"));
  const Rows viewed = session.Screen();
  for (const std::string& game : kHostileGames) {
    EXPECT_TRUE(Shows(viewed, Glyphs(game))) << Glyphs(game) << "\n" << Dump(viewed);
  }
  const Terminal afterHostileView = TerminalAround(session);
  EXPECT_EQ(afterHostileView, afterPlainView)
      << "plain: " << Describe(afterPlainView) << "hostile: " << Describe(afterHostileView);
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu("q"));

  ASSERT_NO_FATAL_FAILURE(Check("plain.dta"));
  const Terminal afterPlainCheck = TerminalAround(session);
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu("x"));
  ASSERT_NO_FATAL_FAILURE(Check("hostile.dta"));
  const Rows checked = session.Screen();
  for (const std::string& game : kHostileGames) {
    // Game and count are sought as one text, so a byte that is dropped or drawn as something else
    // breaks the match even if the count is right.
    const std::string matchLine = Glyphs(game) + std::string(8, ' ') + "0 Matches";
    EXPECT_TRUE(Shows(checked, matchLine)) << matchLine << "\n" << Dump(checked);
  }
  const Terminal afterHostileCheck = TerminalAround(session);
  EXPECT_EQ(afterHostileCheck, afterPlainCheck)
      << "plain: " << Describe(afterPlainCheck) << "hostile: " << Describe(afterHostileCheck);
  ASSERT_NO_FATAL_FAILURE(BackToTheMenu("x"));

  session.Press({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
  // Compared with the title from before the first listing, as the plain and hostile states are
  // only compared with each other.
  EXPECT_EQ(session.PaneFormat("#{pane_title}"), title);
  ExpectTerminalRestored(session);
}

}  // namespace
}  // namespace e2e
