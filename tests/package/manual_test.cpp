// SPDX-License-Identifier: MIT
// The manual page as mandoc, man and whatis read it, against the release it
// belongs to and the program it describes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/command.h"
#include "e2e/tmux_session.h"
#include "package/tools.h"
#include "support/file_bytes.h"

namespace {

using release::Lines;
using release::OnPath;
using release::RunOrFail;
using release::Section;

std::vector<std::string> ManualLines() {
  const std::string text = testing_support::ReadFileBytes(TIRVO_MANUAL_PAGE);
  EXPECT_FALSE(text.empty()) << TIRVO_MANUAL_PAGE;
  return Lines(text);
}

// The words of a request line: blanks part them, double quotes hold them together.
std::vector<std::string> Arguments(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const bool quoted = text[at] == '"';
    const std::size_t begin = quoted ? at + 1 : at;
    const std::size_t end = text.find(quoted ? '"' : ' ', begin);
    words.push_back(text.substr(begin, end - begin));
    at = end == std::string::npos ? end : end + 1;
  }
  return words;
}

// The text a line of the manual sets, for the requests its headings, tags
// and prose use: .SH, .B, .I and the alternating fonts (.BR, .IR, ...),
// with the escapes \-, \&, \e and the font changes \fB, \fI, \fP, \fR.
std::string SetText(const std::string& line) {
  std::string text = line;
  if (!line.empty() && line[0] == '.') {
    const std::string request = line.substr(1, line.find(' ') - 1);
    const bool alternating = request.size() == 2 && request != "SH" && request != "SS";
    const std::vector<std::string> words =
        Arguments(line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ')));
    text.clear();
    for (const std::string& word : words) text += (text.empty() || alternating ? "" : " ") + word;
  }
  std::string set;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      set += text[i];
    } else if (text[++i] == '-') {
      set += '-';
    } else if (text[i] == 'e') {
      set += '\\';
    } else if (text[i] == 'f') {
      ++i;  // a font change sets nothing
    } else if (text[i] != '&') {
      set += std::string("\\") + text[i];
    }
  }
  return set;
}

TEST(Manual, MandocLintFindsNothingToSay) {
  if (!OnPath("mandoc")) GTEST_SKIP() << "mandoc is not installed (apt-get install mandoc)";
  const e2e::CommandResult lint = e2e::RunCommand({"mandoc", "-T", "lint", TIRVO_MANUAL_PAGE});
  EXPECT_TRUE(release::Succeeded(lint)) << lint.waitStatus;
  EXPECT_EQ(lint.output, "");
  EXPECT_EQ(lint.errors, "");
}

TEST(Manual, ItsTitleLineNamesThisVersionAndTheReleaseDate) {
  const std::vector<std::string> manual = ManualLines();
  // Only comments come before it.
  const auto title = std::find_if(manual.begin(), manual.end(), [](const std::string& line) {
    return line.rfind(".\\\"", 0) != 0;
  });
  ASSERT_NE(title, manual.end());
  EXPECT_EQ(*title, ".TH TIRVO 6 \"" TIRVO_RELEASE_DATE "\" \"Tirvo " TIRVO_VERSION "\" \"Games\"");
}

// The changelog's top entry is the release: this version, and the date that
// heads the manual and dates the package's files.
TEST(Manual, TheReleaseIsTheChangelogsTopEntry) {
  const std::string changelog = testing_support::ReadFileBytes(TIRVO_CHANGELOG_SOURCE);
  EXPECT_EQ(changelog.rfind("tirvo (" TIRVO_VERSION ") ", 0), 0u) << changelog;
  if (!OnPath("dpkg-parsechangelog")) GTEST_SKIP() << "dpkg-parsechangelog is not installed";
  const std::vector<std::string> command{"dpkg-parsechangelog", "-l", TIRVO_CHANGELOG_SOURCE, "-S"};
  auto field = [&](const std::string& name) {
    std::vector<std::string> asking = command;
    asking.push_back(name);
    return e2e::Trimmed(RunOrFail(asking));
  };
  EXPECT_EQ(field("Version"), TIRVO_VERSION);
  EXPECT_EQ(field("Timestamp"), std::to_string(TIRVO_RELEASE_EPOCH));
  // "2026-12-23" is "Wed, 23 Dec 2026 ..." there.
  const std::string date = TIRVO_RELEASE_DATE;
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string day = std::to_string(std::stoi(date.substr(8, 2)));
  std::string written(1, ' ');
  written.append(day).append(" ").append(months[std::stoi(date.substr(5, 2)) - 1]);
  written.append(" ").append(date.substr(0, 4)).append(" ");
  EXPECT_NE(std::string(1, ' ').append(field("Date")).find(written), std::string::npos) << written;
}

// The news opens with this release, dated as the changelog's top entry, which
// follows it.
TEST(Release, TheNewsOpensWithThisVersionOnTheChangelogsDate) {
  const std::vector<std::string> news = Lines(testing_support::ReadFileBytes(TIRVO_NEWS));
  const auto entry = std::find_if(news.begin(), news.end(), [](const std::string& line) {
    return line.rfind("* Tirvo ", 0) == 0;
  });
  ASSERT_NE(entry, news.end()) << "no entry \"* Tirvo VERSION (DATE)\" in " TIRVO_NEWS;
  EXPECT_EQ(*entry, "* Tirvo " TIRVO_VERSION " (" TIRVO_RELEASE_DATE ")");
}

// whatis and apropos show the NAME line as it is written: plain ASCII, the
// package's own summary.
TEST(Manual, ItsNameLineIsPlainAsciiAndThePackagesSummary) {
  const std::vector<std::string> name = Section(ManualLines(), "NAME");
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name.front(), "tirvo \\- " TIRVO_SUMMARY);
  for (const char c : name.front()) {
    EXPECT_TRUE(c >= ' ' && c <= '~') << static_cast<int>(static_cast<unsigned char>(c));
  }
  if (!OnPath("lexgrog")) GTEST_SKIP() << "lexgrog is not installed (apt-get install man-db)";
  EXPECT_NE(RunOrFail({"lexgrog", TIRVO_MANUAL_PAGE}).find(": \"tirvo - " TIRVO_SUMMARY "\"\n"),
            std::string::npos);
}

// The conventional sections in the order of man-pages(7); the manual's own
// come after DESCRIPTION.
TEST(Manual, ItsSectionsComeInTheOrderOfManPages) {
  const std::vector<std::string> order{
      "NAME",      "SYNOPSIS", "DESCRIPTION", "SAVED FILE FORMAT", "PRINTING",
      "LIMITS",    "OPTIONS",  "EXIT STATUS", "ENVIRONMENT",       "FILES",
      "NOTES",     "BUGS",     "EXAMPLES",    "AUTHORS",           "REPORTING BUGS",
      "COPYRIGHT", "SEE ALSO"};
  std::vector<std::string> headings;
  for (const std::string& line : ManualLines()) {
    if (line.rfind(".SH ", 0) == 0) headings.push_back(SetText(line));
  }
  std::vector<std::string> expected;
  std::copy_if(order.begin(), order.end(), std::back_inserter(expected),
               [&](const std::string& heading) {
                 return std::find(headings.begin(), headings.end(), heading) != headings.end();
               });
  EXPECT_EQ(headings, expected);
  for (const char* needed : {"OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "REPORTING BUGS"}) {
    EXPECT_NE(std::find(headings.begin(), headings.end(), needed), headings.end()) << needed;
  }
}

// The tag of every option the help lists ("-h, --help", "--check=FILE
// NUMBER..."): what an indented line starting with a dash holds up to the
// two blanks before its description.
std::vector<std::string> HelpOptions(const std::string& help) {
  std::vector<std::string> tags;
  for (const std::string& line : Lines(help)) {
    const std::size_t dash = line.find_first_not_of(' ');
    if (dash == 0 || dash == std::string::npos || dash > 8 || line[dash] != '-') continue;
    tags.push_back(line.substr(dash, line.find("  ", dash) - dash));
  }
  return tags;
}

// The tag of every option the manual lists: the line after each .TP of OPTIONS.
std::vector<std::string> ManualOptions() {
  const std::vector<std::string> options = Section(ManualLines(), "OPTIONS");
  std::vector<std::string> tags;
  for (auto line = options.begin(); line != options.end(); ++line) {
    if (*line == ".TP" && line + 1 != options.end()) tags.push_back(SetText(*(line + 1)));
  }
  return tags;
}

TEST(Manual, ListsTheOptionsOfTheHelp) {
  const std::vector<std::string> help = HelpOptions(RunOrFail({TIRVO_PROGRAM, "--help"}));
  EXPECT_FALSE(help.empty());
  EXPECT_EQ(ManualOptions(), help);
}

// The set text of `lines` as one line, each line's text parted by a blank.
std::string Joined(const std::vector<std::string>& lines, bool manual) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += ' ';
    text += manual ? SetText(line) : line;
  }
  return text;
}

// What F10 types, as the help says it ("F10 types the first 15 characters
// of ..."), is what the manual says, and the manual's limit is its count.
TEST(Manual, SaysWhatTheHelpSaysF10Types) {
  const std::string help = Joined(Lines(RunOrFail({TIRVO_PROGRAM, "--help"})), false);
  const std::string lead = "F10 types ";
  const std::size_t start = help.find(lead);
  ASSERT_NE(start, std::string::npos) << help;
  const std::string what = help.substr(start, help.find(" of ", start) - start);
  EXPECT_NE(Joined(Section(ManualLines(), "DESCRIPTION"), true).find(what), std::string::npos)
      << what;
  const std::string first = lead + "the first ";
  ASSERT_EQ(what.rfind(first, 0), 0u) << what;
  const std::string count = what.substr(first.size(), what.find(' ', first.size()) - first.size());
  EXPECT_NE(
      Joined(Section(ManualLines(), "LIMITS"), true).find("F10 holds " + count + " characters."),
      std::string::npos)
      << count;
}

// While there is no public address for reports, both say so in the same words.
TEST(Manual, ItsReportingBugsSectionSaysWhatTheHelpSaysLast) {
  const std::vector<std::string> help = Lines(RunOrFail({TIRVO_PROGRAM, "--help"}));
  ASSERT_FALSE(help.empty());
  const std::string lead = "Report bugs: ";
  ASSERT_EQ(help.back().rfind(lead, 0), 0u) << help.back();
  std::string section;
  for (const std::string& line : Section(ManualLines(), "REPORTING BUGS")) {
    if (!section.empty()) section += ' ';
    section += SetText(line);
  }
  EXPECT_EQ(section.rfind(help.back().substr(lead.size()), 0), 0u) << section;
}

}  // namespace
