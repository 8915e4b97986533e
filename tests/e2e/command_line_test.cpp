// SPDX-License-Identifier: MIT
// The command line of the built program, with and without a terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/command.h"
#include "e2e/screen_checks.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string kVersion = std::string("tirvo ") + TIRVO_VERSION;
const std::string kUsage = "Usage: tirvo [--help | --version]";
const std::string kHelpEnd = "Report bugs: Tirvo has no public address for bug reports yet.";
const std::string kVersionEnd = "There is NO WARRANTY, to the extent permitted by law.";
const std::string kRefusal = "tirvo: unknown argument '--bogus' (tirvo --help lists what it takes)";
// A script's variable that came out empty leaves the check without numbers.
const std::string kNoNumbers =
    "tirvo: --check needs the winning numbers (tirvo --help lists what it takes)";

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string firstOutputLine;  // empty: nothing on standard output
  std::string errors;
  std::string lastLine;  // what stays in the shell
};

const std::vector<Case> kCases{
    {{"--help"}, 0, kUsage, "", kHelpEnd},
    {{"-h"}, 0, kUsage, "", kHelpEnd},
    {{"--version"}, 0, kVersion, "", kVersionEnd},
    {{"-V"}, 0, kVersion, "", kVersionEnd},
    {{"--bogus"}, 2, "", kRefusal + "\n", kRefusal},
    {{"--check=TIRVO.DTA"}, 2, "", kNoNumbers + "\n", kNoNumbers},
};

TEST(TirvoCommandLineWithoutATerminal, AnswersOnItsOwn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments.front());
    std::vector<std::string> command{TIRVO_BINARY};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult result = RunCommand(command);
    ASSERT_TRUE(WIFEXITED(result.waitStatus)) << result.waitStatus;
    EXPECT_EQ(WEXITSTATUS(result.waitStatus), c.status);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), c.firstOutputLine);
    EXPECT_EQ(result.errors, c.errors);
  }
}

// In a terminal the answer is printed as by any command: the terminal is
// never taken over.
TEST(TirvoCommandLineInATerminal, AnswersWithoutTheFullScreen) {
  TIRVO_SKIP_WITHOUT_TMUX();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments.front());
    TmuxSession session;
    session.StartTirvo({}, c.arguments);
    EXPECT_EQ(session.WaitForExitStatus(), c.status);
    EXPECT_EQ(session.LastLineLeftInTheShell(), c.lastLine) << Dump(session.Screen());
    ExpectTerminalRestored(session);
  }
}

// "--" ends the options: Tirvo starts as without arguments.
TEST(TirvoCommandLineInATerminal, TheEndOfTheOptionsAloneStartsTirvo) {
  TIRVO_SKIP_WITHOUT_TMUX();
  TmuxSession session;
  session.StartTirvo({}, {"--"});
  ASSERT_TRUE(session.WaitForText("<E>xit to DOS")) << Dump(session.Screen());
  session.SendKeys({"e"});
  EXPECT_EQ(session.WaitForExitStatus(), 0);
  EXPECT_EQ(session.LastLineLeftInTheShell(), "Goodbye and Good luck! Returning to system.");
}

}  // namespace
}  // namespace e2e
