// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "check/saved_file_fixtures.h"
#include "console/console.h"
#include "support/session.h"

namespace {

using namespace std::string_literals;
using check_testing::Centred;
using check_testing::RowOf;
using check_testing::SavedFile;
using check_testing::WriteFile;
using console::CentreText;
using console::NumberText;
using testing_support::Break;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::Session;

// This row closes every listing of the view, so finding it at row 25 shows that the reading came
// to its end and the program waits for a choice.
const char* const kViewChoices = R"(
                          <R>epeat output       <Q>uit                          |
)";
const char* const kClosingPrompt = R"(
                    Press any key to return to opening menu.                    |
)";
// Ends in its own CR LF so that a case can append game lines directly. The view reads 49 as the
// highest number and 6 as the pick count.
const std::string kHeading = " 49            6 \r\n";

// One file to write and what the program must make of it. `games` holds the text as it is read,
// before centring, so a cut-off game is listed here already cut.
struct MalformedFile {
  const char* what;
  std::string bytes;
  float highest;
  float pickCount;
  std::vector<std::string> games;
};

// The file has the highest number first, the listing has it last: 49 and 6 become "Pick 6 of 49".
// No blank is added around the numbers here, so the one before each comes from NumberText.
std::string ListingHeading(const MalformedFile& file) {
  return CentreText(std::string(" Pick")
                        .append(NumberText(file.pickCount))
                        .append(" of")
                        .append(NumberText(file.highest)));
}

// The whole print job, byte for byte: the heading, a blank line and one line for each game. Unlike
// the check's job it has no blank line at the end.
std::string ViewJob(const MalformedFile& file) {
  std::string job = ListingHeading(file) + "\r\n\r\n";
  for (const std::string& game : file.games) job += Centred(game) + "\r\n";
  return job;
}

// The check's job with no winning numbers: every game matches nothing.
std::string CheckJob(const MalformedFile& file) {
  // With no winning numbers, the line under the title is 51 blanks and the next a single blank.
  // Jobs are compared as whole strings, so these blanks count.
  std::string job = ListingHeading(file) + "\r\n\r\n" + CentreText("The winning numbers are") +
                    "\r\n" + std::string(51, ' ') + "\r\n \r\n" +
                    CentreText("Checking for winners in f.dta") + "\r\n\r\n";
  // The check keeps a game's leading blanks, where the view drops up to two. "   5" gives four
  // blanks, the 5, eight blanks and "0 Matches", and that is then centred.
  for (const std::string& game : file.games) {
    // Appended piece by piece: g++ at -O3 misreads "text" + string as overlapping.
    job += CentreText(std::string(1, ' ').append(game).append(7, ' ').append(" 0 Matches"));
    job += "\r\n";
  }
  return job + "\r\n";
}

TEST(MalformedFiles, AreReadLineByLineAndNeverEndTheProgram) {
  const std::string forty(40, '9');
  // The expected values spell out the reading rules. A heading number that cannot be read counts
  // as 0. A line without a quote is skipped, while an empty pair of quotes is a game. A game runs
  // from the first quote to the next one or to the line's end, and is cut after 40 characters: x"
  // 1"junk"2" gives only "   1".
  const std::vector<MalformedFile> files{
      {"empty file", "", 0, 0, {}},
      {"heading only", kHeading, 49, 6, {}},
      {"LF line ends",
       " 49            6 \n\"   7  12\"\n\"  33  41\"\n",
       49,
       6,
       {"   7  12", "  33  41"}},
      {"no line end after the last game", kHeading + "\"   7\"", 49, 6, {"   7"}},
      {"trailing blank lines", kHeading + "\"   7  12\"\r\n\r\n   \r\n\r\n", 49, 6, {"   7  12"}},
      // What a write in place leaves over the rest of a longer old file.
      {"blank lines amid the games",
       std::string(kHeading)
           .append("\"   7\"\r\n")
           .append(78, ' ')
           .append("\r\n\"   9\"\r\n")
           .append(5000, ' ')
           .append("\r\n"),
       49,
       6,
       {"   7", "   9"}},
      {"a line without quotes", kHeading + "no quotes here\r\n\"   5\"\r\n", 49, 6, {"   5"}},
      {"an opening quote only", kHeading + "\"  12  34\r\n", 49, 6, {"  12  34"}},
      {"text around the quotes", kHeading + "x\"   1\"junk\"2\"\r\n", 49, 6, {"   1"}},
      {"an empty game", kHeading + "\"\"\r\n", 49, 6, {""}},
      {"a game longer than ten fields", kHeading + "\"" + forty + "12345\"\r\n", 49, 6, {forty}},
      {"a line far longer than the longest line",
       kHeading + "\"" + std::string(10000, 'x') + "\r\n\"   3\"\r\n",
       49,
       6,
       {std::string(40, 'x'), "   3"}},
      {"control codes and high bytes",
       std::string(kHeading).append("\"\x1b[2J\a\x01\xff\0\r\x7f\"\r\n"s),
       49,
       6,
       {"\x1b[2J\a\x01\xff\0\r\x7f"s}},
      {"a heading without numbers", "abc def\r\n\"   1\"\r\n", 0, 0, {"   1"}},
      {"a heading with one number", "49\r\n\"   1\"\r\n", 49, 0, {"   1"}},
      {"other number forms", " 1e2   -3.5 \r\n", 100, -3.5F, {}},
      // Only a line feed ends a line: the whole file is its heading.
      {"carriage returns alone", " 49 6\r\"   1\"\r", 49, 0, {}},
  };
  for (const MalformedFile& file : files) {
    SCOPED_TRACE(file.what);
    Session session;
    WriteFile(session.Directory() / "f.dta", file.bytes);
    session.Press({"vf.dta", Enter, "s"});
    ASSERT_FALSE(session.Left());
    ExpectRows(session, 25, kViewChoices);
    // The last game stands two rows above the choices. A file without games has to skip this, as
    // back() on an empty vector is undefined.
    if (!file.games.empty()) {
      // Every byte of the file is a glyph in its cell.
      EXPECT_EQ(session.Row(23), RowOf(Centred(file.games.back())));
    }
    // "r" reads the file again and "p" prints it, which makes the first of the two jobs compared
    // below.
    session.Press({"rpq"});
    // The second Enter, with nothing typed, ends the entry of winning numbers at once, hence the
    // "0 Matches" in CheckJob.
    session.Press({"cf.dta", Enter, Enter, "yp"});
    ExpectRows(session, 25, kClosingPrompt);
    session.Press({"x"});
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    EXPECT_EQ(session.Host().PrintJobs(),
              (std::vector<std::string>{ViewJob(file), CheckJob(file)}));
  }
}

TEST(MalformedFiles, ABreakKeyStopsTheReadingOfALongFileWithoutGames) {
  Session session;
  std::string bytes = kHeading;
  // None of these lines gives output, so the Break has to be noticed by the reading itself and not
  // by the printing of a game.
  for (int line = 0; line < 10000; ++line) bytes += "no game on this line\r\n";
  WriteFile(session.Directory() / "f.dta", bytes);
  // The Break is set up before the keys that start the reading; after them the reading would be
  // over.
  session.PressDuringOutput({Break});
  session.Press({"vf.dta", Enter, "p"});
  EXPECT_EQ(session.Screen().ShownPage(), 0);
  EXPECT_TRUE(session.Host().PrintJobs().empty());
}

TEST(MalformedFiles, ABreakKeyStopsTheReadingOfOneEndlessLine) {
  Session session;
  // 64 MB without a line end: the heading line alone.
  WriteFile(session.Directory() / "one line.dta", std::string(64 << 20, '7'));
  const std::string startScreen = session.ScreenText();
  session.PressDuringOutput({Break});
  // No output choice is pressed: the heading is read as soon as the name is entered, and the Break
  // must already work there.
  session.Press({"vone line.dta", Enter});
  EXPECT_EQ(session.ScreenText(), startScreen);
}

// A file whose heading line is blank is one whose save stopped half way:
// the view and the check say so and, after any key, the menu is back.
TEST(MalformedFiles, ABlankHeadingIsAnUnfinishedSave) {
  const std::string rows = R"(
f.dta was not saved completely.                                                 |
)";
  for (const std::string& heading : {"\r\n"s, "                 \r\n"s, "\n"s}) {
    SCOPED_TRACE(testing::PrintToString(heading));
    Session session;
    WriteFile(session.Directory() / "f.dta", heading + "\"   1   2\"\r\n");
    // Drops the sounds made so far, so that the one expected below belongs to the message.
    session.Host().TakeSounds();
    session.Press({"vf.dta", Enter});
    ExpectRows(session, 25, rows);
    EXPECT_EQ(session.Host().TakeSounds(), (std::vector<testing_support::Sound>{{0, 0}}));
    session.Press({"x"});
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    // The check comes to the heading only after the winning numbers and the "y", so the message
    // takes the place of its output question.
    session.Press({"cf.dta", Enter, "1", Enter, Enter, "y"});
    ExpectRows(session, 25, rows);
    session.Press({"x"});
    EXPECT_EQ(session.Screen().ShownPage(), 0);
    EXPECT_TRUE(session.Host().PrintJobs().empty());
  }
}

// The heading line as the view reads it: blank when a save stopped half way.
bool HasBlankHeading(const std::string& bytes) {
  // An empty file is no unfinished save: it is listed with 0 for both numbers.
  if (bytes.empty()) return false;
  std::string line = bytes.substr(0, bytes.find('\n'));
  // The sizes differ only if a line feed was found, and only then is the CR part of the line end.
  // "  \r\n" is therefore blank, but "  \r" alone keeps its CR and is not.
  if (line.size() < bytes.size() && !line.empty() && line.back() == '\r') line.pop_back();
  return line.find_first_not_of(' ') == std::string::npos;
}

// Random bytes, biased towards what a saved file is made of, viewed and
// checked: the program always comes back to the menu.
TEST(MalformedFiles, RandomBytesAlwaysComeBackToTheMenu) {
  // The fixed seed repeats the same files on each run with the same standard library, so a failing
  // round can be run again.
  std::mt19937 random(20240611);
  // A repeated character is drawn more often: a quote has 3 chances in 23, a line feed 2, a digit
  // 1 each.
  const std::string common = "\"\"\"\r\n\n    0123456789-.E";
  std::uniform_int_distribution<int> length(0, 400);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<std::size_t> commonByte(0, common.size() - 1);
  std::bernoulli_distribution fromCommon(0.8);
  // All rounds share this session, so each must end at the menu or the next one's keys would go
  // astray. That is why the checks in the loop stop the test.
  Session session;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (int n = length(random); n > 0; --n) {
      bytes += fromCommon(random) ? common[commonByte(random)] : static_cast<char>(anyByte(random));
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    WriteFile(session.Directory() / "f.dta", bytes);
    // A blank heading brings the message instead of the listing, so both dialogues need other
    // keys: "x" only dismisses the message.
    if (HasBlankHeading(bytes)) {
      session.Press({"vf.dta", Enter, "x", "cf.dta", Enter, Enter, "y", "x"});
      ASSERT_FALSE(session.Left());
      ASSERT_EQ(session.Screen().ShownPage(), 0);
      continue;
    }
    session.Press({"vf.dta", Enter, "s"});
    ASSERT_FALSE(session.Left());
    ExpectRows(session, 25, kViewChoices);
    // ExpectRows may leave a failure without ending the test, so this stops at the first bad
    // round, while the trace still shows its bytes.
    ASSERT_FALSE(HasFailure());
    session.Press({"q"});
    ASSERT_EQ(session.Screen().ShownPage(), 0);
    session.Press({"cf.dta", Enter, "1", Enter, "2", Enter, Enter, "ys"});
    ExpectRows(session, 25, kClosingPrompt);
    ASSERT_FALSE(HasFailure());
    session.Press({"x"});
    ASSERT_FALSE(session.Left());
    ASSERT_EQ(session.Screen().ShownPage(), 0);
  }
}

}  // namespace
