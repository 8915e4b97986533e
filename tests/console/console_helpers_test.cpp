// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/pc/failure.h"
#include "support/session.h"

namespace {

using console::CentreText;
using console::NumberText;
using testing_support::Enter;
using testing_support::Esc;
using testing_support::ExpectRows;
using testing_support::F1;
using testing_support::Session;
using testing_support::Up;

TEST(CentreText, PutsHalfTheFreeColumnsInFront) {
  struct Case {
    std::size_t length;
    std::size_t blanks;
  };
  // Half of the free columns is rounded down: 22 characters leave 58 free and get 29 blanks, while
  // 79 leave one free and get none.
  for (const Case& c : {Case{0, 40}, Case{22, 29}, Case{79, 0}, Case{80, 0}}) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(CentreText(text), std::string(c.blanks, ' ') + text) << c.length;
  }
}

// Longer than a row, the text is written from column 1 and wraps.
TEST(CentreText, MoreThan80CharactersIsTheTextAlone) {
  // 81 is the first length past the row. In unsigned arithmetic 80 - 81 would wrap round to a huge
  // count of blanks, so this length needs its own case.
  const std::string text(81, 'x');
  EXPECT_EQ(CentreText(text), text);
}

// Each line of a listing is centred as CentreText centres the joined text,
// however long the line before it was.
TEST(CentredLine, CentresThePiecesAsCentreTextCentresTheirText) {
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"", ""},
      {"x", ""},
      {std::string(79, 'a'), ""},
      {std::string(40, 'b'), std::string(40, 'c')},
      {std::string(80, 'd'), "e"},
      {"", "f"},
      {std::string(150, 'g'), std::string(60, 'h')},
      {"i", std::string(9, 'j')},
  };
  // One object serves all the cases, so anything kept from a longer line would show in the next:
  // the 210 characters of g and h come just before a line of 10, which needs 35 blanks.
  console::CentredLine line;
  for (const Case& c : cases) {
    EXPECT_EQ(line.Of({c.before, c.after}), CentreText(c.before + c.after))
        << c.before.size() + c.after.size() << " characters";
  }
  // The five pieces have 1, 8, 7, 2 and 8 characters, 26 in all, so (80 - 26) / 2 = 27 blanks go
  // in front.
  EXPECT_EQ(line.Of({" ", "   7  12", "       ", " 2", " Matches"}),
            std::string(27, ' ') + "    7  12        2 Matches");
}

TEST(ShortenedFromLeft, KeepsTheEndOfTheText) {
  struct Case {
    const char* text;
    std::size_t room;
    const char* shortened;
  };
  // A text that fits comes back whole. Otherwise three dots take the place of its start: nine
  // characters in a room of 8 keep the last five, "x.dta". With a room of 2 there is space for
  // nothing but dots, and the result still keeps within the room.
  for (const Case& c :
       {Case{"dir/x.dta", 9, "dir/x.dta"}, Case{"dir/x.dta", 8, "...x.dta"},
        Case{"dir/x.dta", 4, "...a"}, Case{"dir/x.dta", 2, ".."}, Case{"", 0, ""}}) {
    EXPECT_EQ(console::ShortenedFromLeft(c.text, c.room), c.shortened) << c.text << c.room;
  }
}

TEST(WrappedAtBlanks, BreaksAtTheLastBlankThatFitsAndInsideLongerWords) {
  struct Case {
    const char* text;
    std::size_t width;
    std::vector<std::string> rows;
  };
  // At width 6 "one tw" would split a word, so the row goes back to the blank after "one". A word
  // without a blank in reach is cut at the width, and so is " leading", where breaking at its
  // first blank would give an empty row. An empty text still gives one row.
  for (const Case& c : {
           Case{"", 10, {""}},
           Case{"fits in one", 11, {"fits in one"}},
           // The blank at the break is dropped, on either side of the width.
           Case{"one two three", 7, {"one two", "three"}},
           Case{"one two three", 8, {"one two", "three"}},
           Case{"one two three", 6, {"one", "two", "three"}},
           Case{"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
           Case{" leading", 4, {" lea", "ding"}},
       }) {
    EXPECT_EQ(console::WrappedAtBlanks(c.text, c.width), c.rows) << c.text << " in " << c.width;
  }
}

TEST(NumberText, SingleAndDoubleWidth) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven digits are the limit for a float: 9999999 is written out, 1e7 takes an exponent, and
  // 12345678 is rounded to seven digits as well. A value that is not negative has a blank where
  // the minus sign would be, and negative zero counts as such.
  for (const Case& c :
       {Case{7, " 7"}, Case{49, " 49"}, Case{-3, "-3"}, Case{0, " 0"}, Case{-0.0F, " 0"},
        Case{0.5F, " 0.5"}, Case{2.5F, " 2.5"}, Case{9999999, " 9999999"}, Case{1e7F, " 1E+07"},
        Case{12345678, " 1.234568E+07"}, Case{0.1F, " 0.1"}, Case{0.00001F, " 1E-05"},
        Case{-7.25F, "-7.25"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
  struct WideCase {
    double value;
    const char* text;
  };
  // A double keeps 16 digits and writes its exponent with D instead of E, so the change of form
  // comes at 1e16.
  for (const WideCase& c :
       {WideCase{13983816, " 13983816"}, WideCase{999999999999999.0, " 999999999999999"},
        WideCase{1234567890123456.0, " 1234567890123456"}, WideCase{1e16, " 1D+16"},
        WideCase{1e17, " 1D+17"}, WideCase{12345678901234567.0, " 1.234567890123457D+16"},
        WideCase{-2, "-2"}, WideCase{4.08, " 4.08"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

// Below each form's limit a whole number is written as "%.0f" writes it.
TEST(NumberText, WholeNumbersAreTheirPlainDigits) {
  // The sign, then the digits "%.0f" writes, appended: g++ at -O3 misreads
  // "text" + string as overlapping.
  const auto signed_ = [](const char* sign, double magnitude) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    return std::string(sign).append(digits);
  };
  for (float value : {0.0F, 1.0F, 9.0F, 10.0F, 20.0F, 99.0F, 100.0F, 12345.0F, 16777216.0F / 4,
                      8388607.0F, 9999999.0F}) {
    EXPECT_EQ(NumberText(value), signed_(" ", value)) << value;
    // The magnitude is passed without its sign, so the sign comes from the first argument alone.
    // For zero, -value is negative zero, and that must still read " 0".
    EXPECT_EQ(NumberText(-value), signed_(value == 0 ? " " : "-", value)) << -value;
  }
  // From 9007199254740992, which is 2 to the power 53, doubles hold only even whole numbers. That
  // is why the next value is two higher and why 9999999999999998 is the last one below 1e16.
  for (double value : {0.0, 7.0, 13983816.0, 4294967296.0, 9007199254740992.0, 9007199254740994.0,
                       9999999999999998.0, 1e15}) {
    EXPECT_EQ(NumberText(value), signed_(" ", value)) << value;
    EXPECT_EQ(NumberText(-value), signed_(value == 0 ? " " : "-", value)) << -value;
  }
}

// Helpers that need the screen run inside a test dialogue.
struct ProbeResult {
  std::string blanksAt1, blanksAt68, blanksAt80;
  std::vector<std::string> keys;
};
std::function<void()> Probe(ProbeResult& probe) {
  // The dialogue writes through this reference while the session runs, so the result must be
  // declared before the session and outlive it.
  return [&probe] {
    // The blanks stop short of column 80: the count is 80 minus the cursor's column, so 79 from
    // column 1, 12 from column 68 and none from column 80.
    console::Locate(3, 1);
    probe.blanksAt1 = console::BlankToLineEnd();
    console::Locate(3, 68);
    probe.blanksAt68 = console::BlankToLineEnd();
    console::Locate(3, 80);
    probe.blanksAt80 = console::BlankToLineEnd();
    for (int i = 0; i < 3; ++i) probe.keys.push_back(console::GetKey());
    console::Locate(2, 1);
    console::PrintLine("done");
    // Waits for one more key so that the dialogue is still open, with "done" on row 2, when the
    // test reads the screen.
    console::GetKey();
  };
}

void Idle() {}

TEST(ConsoleHelpers, BlankToLineEndAndGetKey) {
  ProbeResult probe;
  Session session({.pages = 2, .dialogues = shell::Dialogues{Probe(probe), Idle, Idle}});
  // "g" opens the first dialogue, which runs as far as its first GetKey. The three texts of blanks
  // are filled in by then.
  session.Press({"g"});
  EXPECT_EQ(probe.blanksAt1, std::string(79, ' '));
  EXPECT_EQ(probe.blanksAt68, std::string(12, ' '));
  EXPECT_EQ(probe.blanksAt80, "");
  // Enter, Esc, a blank, "[", F1 and an arrow key are passed over.
  session.Press({Enter, Esc, " [", F1, Up, "Q7z"});
  // The capital Q comes back as "q", and the three keys arrive in the order typed.
  EXPECT_EQ(probe.keys, (std::vector<std::string>{"q", "7", "z"}));
  ExpectRows(session, 2, R"(
done                                                                            |
)");
}

}  // namespace
