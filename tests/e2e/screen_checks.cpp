// SPDX-License-Identifier: MIT
#include "e2e/screen_checks.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace e2e {

// Compares two tmux pane flags, then searches the terminal modes; a failed check doesn't stop
// later ones.
void ExpectTerminalRestored(TmuxSession& session) {
  EXPECT_EQ(session.PaneFormat("#{alternate_on}"), "0");
  EXPECT_EQ(session.PaneFormat("#{cursor_flag}"), "1");
  std::istringstream modes(session.TerminalModesAfterExit());
  std::set<std::string> words;
  // Whole words, cut at any semicolon: "echo;" counts as "echo", but "-echo" stays different and
  // cannot match.
  for (std::string word; modes >> word;) words.insert(word.substr(0, word.find(';')));
  EXPECT_TRUE(words.count("echo")) << modes.str();
  EXPECT_TRUE(words.count("icanon")) << modes.str();
}

}  // namespace e2e
