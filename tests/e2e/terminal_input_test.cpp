// SPDX-License-Identifier: MIT
// What real terminals send besides the keys of their terminfo entries: the
// keypad in either mode, other terminals' key sequences, mouse reports,
// bracketed pastes and answers to questions another program asked. Each is a
// key of the program or nothing, never Esc and typed junk.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

using testing_support::Enter;
using testing_support::Keys;

const std::string kMenu = "<E>xit to DOS";
const std::string kHighest = "Highest valid number in game (Enter 0 to quit)?";
const std::string kLowest = "Lowest valid number [0/1]?";
const std::string kFileNamePrompt = "Filename (Default TIRVO.DTA):";

// Answers that come late, from a program that asked before Tirvo started or
// through tmux: each holds keys of the main menu ("g", "c", "e") or of the
// results menu ("m" abandons the games).
const std::vector<std::pair<std::string, std::string>> kAnswers = {
    {"a version (DCS)", "\x1bP>|tmux 3.3a\x1b\\"},
    {"another version", "\x1bP>|XTerm(379)\x1b\\"},
    {"a colour (OSC)", "\x1b]11;rgb:1c1c/1c1c/1c1c\x1b\\"},
    {"a colour ended by BEL", "\x1b]10;rgb:ffff/ffff/ffff\x07"},
    {"a setting (DCS)", "\x1bP1$r0m\x1b\\"},
    {"APC", "\x1b_Gi=31;mrps\x1b\\"},
    {"PM", "\x1b^mrps\x1b\\"},
    {"an over-long CSI", "\x1b[" + std::string(300, '1') + "m"},
    {"an 8-bit CSI",
     "\xc2\x9b"
     "1m"},
    {"an 8-bit OSC",
     "\xc2\x9d"
     "0;m\xc2\x9c"},
};

// send-keys arguments that write `bytes` to the pane as they are.
std::vector<std::string> Raw(std::string_view bytes) {
  std::vector<std::string> arguments{"-H"};
  for (char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    arguments.emplace_back(hex);
  }
  return arguments;
}

// Starts Tirvo under TERM=`term`; true once the menu stands and it waits.
bool StartedAtTheMenu(TmuxSession& session, const char* term) {
  session.StartTirvo({std::string("TERM=") + term});
  return session.WaitForText(kMenu) && session.WaitUntilIdle();
}

// Sends each of the answers and expects the screen to stay as it was.
void SendEachAnswerKeeping(TmuxSession& session, const Rows& screen) {
  for (const auto& [what, answer] : kAnswers) {
    SCOPED_TRACE(what);
    session.SendKeys(Raw(answer));
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_EQ(session.StyledScreen(), screen) << Dump(session.Screen());
  }
}

bool HasRowWith(const Rows& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// The keypad stays numeric, so tmux sends its digits and Enter as the main
// keyboard's; its application forms, sent as they are, are read all the
// same: through ncurses where terminfo names them (xterm-256color's corners
// and Enter, its "+"), through the sequence reader elsewhere.
TEST(TerminalInput, TheKeypadInEitherModeIsTheMainKeyboard) {
  TIRVO_SKIP_WITHOUT_TMUX();
  for (const char* term : {"tmux-256color", "screen", "xterm-256color"}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    TmuxSession session;
    ASSERT_TRUE(StartedAtTheMenu(session, term)) << Dump(session.Screen());
    EXPECT_EQ(session.PaneFormat("#{keypad_flag}"), "0");
    session.Press({"g"});
    ASSERT_TRUE(session.WaitForText(kHighest)) << Dump(session.Screen());
    // "+", 8 and 7 in application mode, then Enter from the numeric keypad.
    session.SendKeys(Raw("\x1bOk\x1bOx\x1bOw"));
    session.SendKeys({"KPEnter"});
    ASSERT_TRUE(session.WaitForText(kLowest)) << Dump(session.Screen());
    EXPECT_TRUE(session.WaitForText(kHighest + " +87")) << Dump(session.Screen());
    // 1 in application mode, then 6 and Enter from the numeric keypad.
    session.SendKeys(Raw("\x1bOq"));
    ASSERT_TRUE(session.WaitForText("Pick how many out of 87 [1-10]?")) << Dump(session.Screen());
    session.SendKeys({"KP6", "KPEnter"});
    EXPECT_TRUE(session.WaitForText("Can the same number appear more than once"))
        << Dump(session.Screen());
    // Enter in application mode ends a line as well.
    session.SendKeys({"n", "n", "n"});
    ASSERT_TRUE(session.WaitForText("How many games shall we play?")) << Dump(session.Screen());
    session.SendKeys(Raw("\x1bOq\x1bOM"));
    EXPECT_TRUE(session.WaitForText("Output to <S>creen or <P>rinter?")) << Dump(session.Screen());
  }
}

// Under TERM=tmux-256color, which names none of them: the Linux console's
// F1, rxvt's F1, F13, Shift+Up and Ctrl+Up, focus in and out are dropped
// whole; rxvt's Home is Home.
TEST(TerminalInput, OtherTerminalsSequencesAreTheirKeysOrNothing) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.StartTirvo({"TERM=tmux-256color"});
  ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
  session.Press({"g", "2"});
  ASSERT_TRUE(session.WaitForText(kHighest + " 2")) << Dump(session.Screen());
  session.SendKeys(Raw("\x1b[[A\x1b[11~\x1b[25~\x1b[a\x1bOa\x1b[I\x1b[O"));
  session.Press({"3"});
  session.SendKeys(Raw("\x1b[7~"));
  session.Press({"1", Enter});
  ASSERT_TRUE(session.WaitForText(kLowest)) << Dump(session.Screen());
  EXPECT_TRUE(HasRowWith(session.Screen(), kHighest + " 123 ")) << Dump(session.Screen());
}

// A click whose report holds "e" at the menu, where "e" ends the program:
// X10 reports, which tmux-256color's terminfo begins its mouse key with,
// and SGR ones, which xterm-256color's does. Mouse reporting another program
// left on is off.
TEST(TerminalInput, AClickReportAtTheMenuIsDroppedWhole) {
  TIRVO_SKIP_WITHOUT_TMUX();
  for (const char* term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    TmuxSession session;
    session.StartTirvoWith(std::string("export TERM=") + term +
                           " && printf \"\\033[?1000h\\033[?1002h\\033[?1006h\"");
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_EQ(session.PaneFormat("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"),
              "000");
    const Rows menu = session.StyledScreen();
    session.SendKeys(Raw("\x1b[M e!\x1b[Me e\x1b[<0;69;1M\x1b[<0;69;1m"));
    ASSERT_TRUE(session.WaitUntilIdle());
    EXPECT_EQ(session.StyledScreen(), menu) << Dump(session.Screen());
    session.Press({"e"});
    EXPECT_EQ(session.WaitForExitStatus(), 0);
  }
}

// At the menu, where "e" would end the program.
TEST(TerminalInput, AnswersAtTheMenuAreDroppedWhole) {
  TIRVO_SKIP_WITHOUT_TMUX();
  for (const char* term : {"tmux-256color", "screen", "xterm-256color"}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    TmuxSession session;
    ASSERT_TRUE(StartedAtTheMenu(session, term)) << Dump(session.Screen());
    SendEachAnswerKeeping(session, session.StyledScreen());
    session.Press({"e"});
    EXPECT_EQ(session.WaitForExitStatus(), 0);
  }
}

// An OSC begun and then fed a byte every few milliseconds, well within the
// escape delay, until the end of its scope: a string that never ends. Its
// byte changes nothing where the tests send it, so that a pause of a loaded
// machine, which ends the string and types the rest, cannot fail them.
class EndlessAnswer {
 public:
  explicit EndlessAnswer(TmuxSession& session)
      : trickle_([this, &session](const std::stop_token& stop) {
          try {
            session.SendKeys(Raw("\x1b]0;x"));
            while (!stop.stop_requested()) {
              session.SendKeys(Raw("x"));
              ++sent_;
              std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
          } catch (const std::runtime_error&) {
            failed_ = true;
          }
        }) {}

  // Once enough of it has gone for Tirvo to be reading it.
  bool Flowing(TmuxSession& session) {
    return session.WaitUntil([&] { return sent_ >= 20 || failed_; }) && !failed_;
  }
  // Stops it; false when a send failed on the way.
  bool Stop() {
    trickle_.request_stop();
    trickle_.join();
    return !failed_;
  }

 private:
  std::atomic<int> sent_ = 0;
  std::atomic<bool> failed_ = false;
  std::jthread trickle_;
};

TEST(TerminalInput, SigtermEndsTheProgramDuringAnEndlessAnswer) {
  TIRVO_SKIP_WITHOUT_TMUX();
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    TmuxSession session;
    ASSERT_TRUE(StartedAtTheMenu(session, term)) << Dump(session.Screen());
    EndlessAnswer answer(session);
    ASSERT_TRUE(answer.Flowing(session));
    ASSERT_EQ(kill(session.TirvoPid(), SIGTERM), 0) << std::strerror(errno);
    EXPECT_EQ(session.WaitForExitStatus(), 128 + SIGTERM) << Dump(session.Screen());
    EXPECT_TRUE(answer.Stop());
    ExpectTerminalRestored(session);
  }
}

// SIGINT, the break, abandons the dialogue for the menu all the same, and
// the program goes on once the answer stops.
TEST(TerminalInput, SigintBreaksADialogueDuringAnEndlessAnswer) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.StartTirvo();
  ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
  session.Press({"g"});
  ASSERT_TRUE(session.WaitForText(kHighest)) << Dump(session.Screen());
  EndlessAnswer answer(session);
  ASSERT_TRUE(answer.Flowing(session));
  ASSERT_EQ(kill(session.TirvoPid(), SIGINT), 0) << std::strerror(errno);
  EXPECT_TRUE(session.WaitUntil([&] {
    return HasRowWith(session.Screen(), kMenu) && !HasRowWith(session.Screen(), kHighest);
  })) << Dump(session.Screen());
  EXPECT_TRUE(answer.Stop());
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Press({"g"});
  EXPECT_TRUE(session.WaitForText(kHighest)) << Dump(session.Screen());
}

class TenUnsavedGames : public testing::Test {
 protected:
  // Ten games of 6 of 49 on the screen, and the results menu.
  void SetUp() override {
    TIRVO_SKIP_WITHOUT_TMUX();
    session.StartTirvo();
    ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
    for (const auto& [keys, shown] : std::vector<std::pair<Keys, std::string>>{
             {{"g", "49", Enter}, kLowest},
             {{"1"}, "Pick how many out of 49 [1-10]?"},
             {{"6", Enter}, "Can the same number appear more than once"},
             {{"n", "n", "n"}, "How many games shall we play?"},
             {{"10", Enter}, "Output to <S>creen or <P>rinter?"},
             {{"s"}, "Done. Press any key to continue."},
             {{"x"}, "<S>ave to disk"},
         }) {
      session.Press(keys);
      ASSERT_TRUE(session.WaitForText(shown)) << Dump(session.Screen());
    }
    ASSERT_TRUE(session.WaitUntilIdle());
  }

  TmuxSession session;
};

// Pasted "m" (more games) and "y" (same setup) would replace the games.
TEST_F(TenUnsavedGames, APasteAtTheResultsMenuIsDroppedWhole) {
  const Rows results = session.StyledScreen();
  session.SendKeys(Raw("\x1b[200~my\r\x1b[201~"));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.StyledScreen(), results) << Dump(session.Screen());
  session.Press({"s"});
  EXPECT_TRUE(session.WaitForText(kFileNamePrompt)) << Dump(session.Screen());
}

// The games survive every answer, and one at the file name prompt types
// nothing: Enter saves them under the default name.
TEST_F(TenUnsavedGames, SurviveTerminalAnswersAndAreSaved) {
  SendEachAnswerKeeping(session, session.StyledScreen());
  session.Press({"s"});
  ASSERT_TRUE(session.WaitForText(kFileNamePrompt)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  const Rows prompt = session.StyledScreen();
  session.SendKeys(Raw("\x1bP1$r0m\x1b\\"));
  ASSERT_TRUE(session.WaitUntilIdle());
  EXPECT_EQ(session.StyledScreen(), prompt) << Dump(session.Screen());
  session.Press({Enter});
  ASSERT_TRUE(session.WaitForText("Save completed.")) << Dump(session.Screen());
  const std::string saved = session.ReadFile("TIRVO.DTA");
  EXPECT_EQ(saved.rfind(" 49            6 \r\n", 0), 0u) << saved;
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 11) << saved;
}

// Its Esc, "m" and "y" are text, its tab a blank, and the games are saved
// under the pasted name.
TEST_F(TenUnsavedGames, APasteAtTheFileNamePromptIsTypedWithBlanksForTabsAndLineEnds) {
  session.Press({"s"});
  ASSERT_TRUE(session.WaitForText(kFileNamePrompt)) << Dump(session.Screen());
  session.SendKeys(Raw("\x1b[200~my\tgames.dta\x1b[201~"));
  ASSERT_TRUE(session.WaitForText("Filename (Default TIRVO.DTA):my games.dta"))
      << Dump(session.Screen());
  session.Press({Enter});
  ASSERT_TRUE(session.WaitForText("Save completed.")) << Dump(session.Screen());
  EXPECT_NE(session.ReadFile("my games.dta").find(" 49            6 \r\n"), std::string::npos);
}

// Bracketed paste left on by another program is turned off: tmux then sends
// a paste as typed keys, as it does to any program that has not asked for
// the brackets.
TEST(TerminalInput, BracketedPasteLeftOnIsTurnedOff) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.StartTirvoWith("printf \"\\033[?2004h\"");
  ASSERT_TRUE(session.WaitForText(kMenu)) << Dump(session.Screen());
  ASSERT_TRUE(session.WaitUntilIdle());
  session.Paste("g");
  EXPECT_TRUE(session.WaitForText(kHighest)) << Dump(session.Screen());
}

}  // namespace
}  // namespace e2e
