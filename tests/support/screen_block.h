// SPDX-License-Identifier: MIT
#pragma once
// The screen as a block of text, the way a test writes what it expects:
// one line per row, each ended by `|` at the right edge so that trailing
// blanks show, and `^` in place of the cell under the cursor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Rows as UTF-8 text, the first one row 1.
using Rows = std::vector<std::string>;

struct BlockCursor {
  int row;  // both from 1
  int column;
};

// The rows between bars, so that failure messages show trailing blanks.
std::string Dump(const Rows& rows);

// Rows `firstRow` to `firstRow + count - 1` of `screen` as a block, the
// cursor marked when it stands among them.
std::string Block(const Rows& screen, int firstRow, int count, std::optional<BlockCursor> cursor);

// The rows a block literal holds: without the line break after R"( and the
// indentation before )".
std::vector<std::string> BlockRows(std::string_view literal);

// The rows of `expected`, a raw literal whose first and last lines may be
// empty, against the same rows of the screen from `firstRow` on. On a
// difference the message holds the screen's rows in the same form, ready to
// paste.
testing::AssertionResult BlockMatches(const Rows& screen, std::optional<BlockCursor> cursor,
                                      int firstRow, std::string_view expected);

}  // namespace testing_support
