// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/file_bytes.h"

namespace {

using shell::ReadCommandLine;

// "--" ends the options, and Tirvo takes no operands: alone it is no argument.
TEST(CommandLine, NoArgumentsOrTheEndOfTheOptionsStartsTheProgram) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"--"}}) {
    SCOPED_TRACE(arguments.size());
    const shell::CommandLineAnswer answer = ReadCommandLine(arguments);
    EXPECT_TRUE(answer.run);
    // A run that goes on to the program itself prints nothing beforehand, on either stream.
    EXPECT_EQ(answer.output, "");
    EXPECT_EQ(answer.errors, "");
  }
}

TEST(CommandLine, HelpTellsWhatTirvoIsHowToLeaveItAndWhereToReportABug) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const shell::CommandLineAnswer answer = ReadCommandLine({option});
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.errors, "");
    // Only these parts are pinned, so the rest of the help may be reworded without touching this
    // test.
    for (const char* part : {"Usage: tirvo [--help | --version]\n", "lottery number picker",
                             "Ctrl+C", "TIRVO.DTA", "Exit status", "128 + n", "man tirvo"}) {
      EXPECT_NE(answer.output.find(part), std::string::npos) << part;
    }
    const std::string lastLine = "Report bugs: Tirvo has no public address for bug reports yet.\n";
    // The sizes are unsigned: with an output shorter than the last line, the subtraction below
    // would wrap round to a huge position.
    ASSERT_GE(answer.output.size(), lastLine.size());
    EXPECT_EQ(answer.output.substr(answer.output.size() - lastLine.size()), lastLine);
  }
}

TEST(CommandLine, VersionIsTheProjectVersionWithItsCopyrightLicenceAndNoWarranty) {
  // The version number comes from the TIRVO_VERSION macro, so a new release needs no change here.
  // The rest must match to the letter, because the whole output is compared.
  const std::string version = std::string("tirvo ") + TIRVO_VERSION + "\n" +
                              "Copyright (C) 2025-2026 The Tirvo team\n"
                              "Licence: MIT (the file copyright among Tirvo's documentation).\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n";
  for (const char* option : {"--version", "-V"}) {
    SCOPED_TRACE(option);
    const shell::CommandLineAnswer answer = ReadCommandLine({option});
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.output, version);
    EXPECT_EQ(answer.errors, "");
  }
}

// The years and holders of the copyright are those of the licence itself,
// whose sign is the lower-case one.
TEST(CommandLine, TheVersionsCopyrightLineIsTheLicencesOwn) {
  const std::string output = ReadCommandLine({"--version"}).output;
  const std::size_t start = output.find('\n') + 1;
  const std::string copyright = output.substr(start, output.find('\n', start) - start);
  const std::string sign = "Copyright (C) ";
  // The test has to stop here if the sign is missing, since the code below cuts off its length
  // without looking at what it cuts.
  ASSERT_EQ(copyright.rfind(sign, 0), 0u) << copyright;
  const std::string licence = testing_support::ReadFileBytes(TIRVO_LICENSE_FILE);
  ASSERT_FALSE(licence.empty()) << TIRVO_LICENSE_FILE;
  // With a line feed at both ends, only a whole line of the licence matches, not a piece of a
  // longer one.
  const std::string licencesLine = "\nCopyright (c) " + copyright.substr(sign.size()) + "\n";
  EXPECT_NE(licence.find(licencesLine), std::string::npos) << copyright;
}

// An unknown word anywhere is refused, even after an option that would
// print and leave: what was meant cannot be known.
TEST(CommandLine, AnUnknownArgumentIsNamedOnOneLineWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
  // Option names are exact in case, so -H is unknown although -h is not. A "--" is dropped once as
  // the end of the options: in "-V -- --" the second one is an operand and is named. An option
  // that takes no value is refused with the whole word, as "--version=2" is.
  for (const Case& c : std::vector<Case>{{{"--colour"}, "--colour"},
                                         {{"-H"}, "-H"},
                                         {{"49"}, "49"},
                                         {{""}, ""},
                                         {{"--help", "extra"}, "extra"},
                                         {{"--", "--help"}, "--help"},
                                         {{"--", "49"}, "49"},
                                         {{"-V", "--", "--"}, "--"},
                                         {{"--bogus", "--"}, "--bogus"},
                                         {{"-"}, "-"},
                                         {{"---"}, "---"},
                                         {{"--version=2"}, "--version=2"}}) {
    SCOPED_TRACE(c.named);
    const shell::CommandLineAnswer answer = ReadCommandLine(c.arguments);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.output, "");
    // The word is quoted, so even an empty argument shows up, as ''.
    EXPECT_EQ(answer.errors,
              "tirvo: unknown argument '" + c.named + "' (tirvo --help lists what it takes)\n");
  }
}

TEST(CommandLine, TheFirstOfTwoKnownOptionsIsAnsweredAndAnEndOfOptionsChangesNothing) {
  const std::string versionLine = std::string("tirvo ") + TIRVO_VERSION + "\n";
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-h", "-V"}, {"--help", "--"}}) {
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the text.
    EXPECT_EQ(ReadCommandLine(arguments).output.rfind("Usage:", 0), 0u) << arguments.front();
  }
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-V", "--help"}, {"--version", "--"}}) {
    EXPECT_EQ(ReadCommandLine(arguments).output.rfind(versionLine, 0), 0u) << arguments.front();
  }
}

}  // namespace

namespace listing {

using shell::ListingRequest;
using shell::ReadCommandLine;
using Kind = ListingRequest::Kind;

// The listings' options, and the winning numbers split at blanks as the
// winning-number entry splits them.
TEST(CommandLine, AListingOfASavedFileIsAskedForByItsOptionAndItsNumbers) {
  // The expected listing, compared field by field with the one in the answer.
  struct Listing {
    Kind kind;
    std::string file;
    std::vector<std::string> winning;
  };
  struct Case {
    std::vector<std::string> arguments;
    Listing listing;
  };
  const std::vector<std::string> twenty{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
  // Ten numbers in one argument and ten in arguments of their own: the limit of 20 counts numbers
  // after the split, not arguments, and 20 itself is still allowed.
  std::vector<std::string> twentyArguments{"--check=a.dta", "1 2 3 4 5 6 7 8 9 10"};
  for (int n = 11; n <= 20; ++n) twentyArguments.push_back(std::to_string(n));
  // What follows the equals sign is the file whatever it looks like, so "--view=--" views a file
  // named "--". The numbers stay text: "07" keeps its nought beside "7". After the "--" that ends
  // the options, "-7" and a second "--" count as winning numbers too.
  for (const Case& c : std::vector<Case>{
           {{"--view=a.dta"}, {Kind::view, "a.dta", {}}},
           {{"--view=--"}, {Kind::view, "--", {}}},
           {{"--check=a.dta", "7", "12"}, {Kind::check, "a.dta", {"7", "12"}}},
           {{"7", "--check=a.dta", "12"}, {Kind::check, "a.dta", {"7", "12"}}},
           {{"--check=a b.dta", " 7 30  47 ", "07"},
            {Kind::check, "a b.dta", {"7", "30", "47", "07"}}},
           {{"--check=a.dta", "--", "-7", "--"}, {Kind::check, "a.dta", {"-7", "--"}}},
           {twentyArguments, {Kind::check, "a.dta", twenty}},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const shell::CommandLineAnswer answer = ReadCommandLine(c.arguments);
    // A listing does not start the program, yet it is no error either: run is false, the status 0
    // and both texts empty, and only the listing field tells the caller what to do.
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.output, "");
    EXPECT_EQ(answer.errors, "");
    // The optional has to hold a value before the lines below read through it.
    ASSERT_TRUE(answer.listing.has_value());
    EXPECT_EQ(answer.listing->kind, c.listing.kind);
    EXPECT_EQ(answer.listing->file, c.listing.file);
    EXPECT_EQ(answer.listing->winning, c.listing.winning);
  }
}

TEST(CommandLine, AListingThatCannotBeMeantIsAUsageErrorWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  // One number more than the 20 that the test above accepts.
  std::vector<std::string> twentyOne{"--check=a.dta"};
  for (int n = 1; n <= 21; ++n) twentyOne.push_back(std::to_string(n));
  // The same "-7" that passes after "--" is read as an option before it. A file given as a
  // separate word is not picked up, so "--check a.dta" reports the missing "=FILE". A view takes
  // no numbers, which makes "7" an unknown argument there. Of two listings the second is the one
  // named.
  for (const Case& c : std::vector<Case>{
           {{"--check=a.dta", "-7"}, "unknown argument '-7'"},
           {{"--check=a.dta"}, "--check needs the winning numbers"},
           {{"--check=a.dta", "--"}, "--check needs the winning numbers"},
           {{"--check="}, "--check= names no file"},
           {{"--view="}, "--view= names no file"},
           {{"--check", "a.dta"}, "--check names its file: --check=FILE"},
           {{"--view"}, "--view names its file: --view=FILE"},
           {{"--view=a.dta", "7"}, "unknown argument '7'"},
           {{"--check=a.dta", ""}, "an empty winning number ''"},
           {{"--check=a.dta", "7", "   "}, "an empty winning number '   '"},
           {twentyOne, "more than 20 winning numbers"},
           {{"--check=a.dta", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21"},
            "more than 20 winning numbers"},
           {{"--check=a.dta", "\xE2\x91\xA6"},
            "a winning number with a character Tirvo cannot show '\xE2\x91\xA6'"},
           {{"--check=a.dta", "--view=b.dta"}, "one listing at a time: '--view=b.dta'"},
           {{"--check=a.dta", "--bogus"}, "unknown argument '--bogus'"},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const shell::CommandLineAnswer answer = ReadCommandLine(c.arguments);
    EXPECT_FALSE(answer.run);
    // A refused line must leave no listing behind, or a caller that looks there first would carry
    // it out.
    EXPECT_FALSE(answer.listing.has_value());
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.output, "");
    EXPECT_EQ(answer.errors, "tirvo: " + c.said + " (tirvo --help lists what it takes)\n");
  }
}

// Help and the version still answer first, a listing option beside them.
TEST(CommandLine, HelpAndTheVersionAnswerBeforeAListing) {
  // The request for help wins although a complete and valid listing stands before it.
  EXPECT_EQ(ReadCommandLine({"--check=a.dta", "7", "--help"}).output.rfind("Usage:", 0), 0u);
  EXPECT_EQ(ReadCommandLine({"--view=a.dta", "-V"}).output.rfind("tirvo ", 0), 0u);
  EXPECT_FALSE(ReadCommandLine({"--view=a.dta", "-V"}).listing.has_value());
}

}  // namespace listing

namespace abbreviations {

using shell::ReadCommandLine;

// An answer in a few words: what it prints, or what it lists, or the error.
std::string Described(const shell::CommandLineAnswer& answer) {
  // The listing is looked at first, because such an answer has run false, status 0 and no output,
  // and would otherwise fall through to "?".
  if (answer.listing) {
    std::string said =
        answer.listing->kind == shell::ListingRequest::Kind::check ? "check " : "view ";
    said += answer.listing->file;
    for (const std::string& number : answer.listing->winning) said += " " + number;
    return said;
  }
  if (answer.run) return "run";
  if (answer.status != 0) return answer.errors;
  if (answer.output.rfind("Usage:", 0) == 0) return "help";
  if (answer.output.rfind("tirvo ", 0) == 0) return "version";
  // No case expects this, so an answer of an unforeseen kind fails its comparison and shows as
  // "?".
  return "?";
}

// The frame around a usage error, kept in one place so that the cases give just the part that
// differs.
std::string Refusal(const std::string& what) {
  return "tirvo: " + what + " (tirvo --help lists what it takes)\n";
}

// The environment variable `name` set to `value` (or unset) while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate what getenv
    // returned. A variable that was not set leaves old_ empty, which is different from one set to
    // an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // Back to the state found: a variable that was unset before is unset again, not left empty.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after someone else had changed it.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the test below passes a string
  // literal.
  const char* name_;
  std::optional<std::string> old_;
};

// Long options shortened to a start no other shares, short options grouped,
// and no reordering: each case read in turn, after whatever the one before
// left unfinished, and the same whether POSIXLY_CORRECT is set or not.
TEST(CommandLine, ReadsOptionsAsGetoptLongDoesWithoutItsReorderingOrItsWords) {
  struct Case {
    std::vector<std::string> arguments;
    std::string described;
  };
  // "--ve" already rules out --view, while "--v" fits both and is ambiguous. In "-hX" the unknown
  // X spoils the whole group, though the h before it is known. A shortened option missing its file
  // is reported under its full name, but an unknown argument is repeated as it was typed.
  const std::vector<Case> cases{
      {{"--vers"}, "version"},
      {{"--ve"}, "version"},
      {{"--he"}, "help"},
      {{"-hX"}, Refusal("unknown argument '-X'")},
      {{"-V"}, "version"},
      {{"-hV"}, "help"},
      {{"-Vh"}, "version"},
      {{"--chec=a.dta", "7"}, "check a.dta 7"},
      {{"--c=a.dta", "7"}, "check a.dta 7"},
      {{"--vi=a.dta"}, "view a.dta"},
      {{"--v"}, Refusal("ambiguous argument '--v': --version or --view")},
      {{"--v=a.dta"}, Refusal("ambiguous argument '--v=a.dta': --version or --view")},
      {{"--chec", "a.dta"}, Refusal("--check names its file: --check=FILE")},
      {{"--chec="}, Refusal("--check= names no file")},
      {{"--vers=2"}, Refusal("unknown argument '--vers=2'")},
      {{"--versions"}, Refusal("unknown argument '--versions'")},
      {{"--=a"}, Refusal("unknown argument '--=a'")},
      {{"--", "--vers"}, Refusal("unknown argument '--vers'")},
      {{"-h", "--", "-V"}, Refusal("unknown argument '-V'")},
      // Operands stand anywhere, options after them are still options.
      {{"7", "--chec=a.dta", "12"}, "check a.dta 7 12"},
      {{"--c=a.dta", "7", "--", "-12", "--v"}, "check a.dta 7 -12 --v"},
      {{"-", "--vers"}, Refusal("unknown argument '-'")},
      {{"--"}, "run"},
  };
  // The cast gives both elements the same type; a bare nullptr beside a literal would leave the
  // list without one.
  for (const char* posixlyCorrect : {static_cast<const char*>(nullptr), "1"}) {
    // Lives for one pass of the outer loop, so the environment is put back before the next pass
    // sets its own.
    const ScopedVariable variable("POSIXLY_CORRECT", posixlyCorrect);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.arguments) +
                   (posixlyCorrect != nullptr ? " POSIXLY_CORRECT" : ""));
      EXPECT_EQ(Described(ReadCommandLine(c.arguments)), c.described);
    }
  }
}

}  // namespace abbreviations
