#include "shell/command_line.h"

#include <gtest/gtest.h>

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
    for (const char* part : {"Usage: tirvo [--help | --version]\n", "lottery number picker",
                             "Ctrl+C", "TIRVO.DTA", "Exit status", "128 + n", "man tirvo"}) {
      EXPECT_NE(answer.output.find(part), std::string::npos) << part;
    }
    const std::string lastLine = "Report bugs: Tirvo has no public address for bug reports yet.\n";
    ASSERT_GE(answer.output.size(), lastLine.size());
    EXPECT_EQ(answer.output.substr(answer.output.size() - lastLine.size()), lastLine);
  }
}

TEST(CommandLine, VersionIsTheProjectVersionWithItsCopyrightLicenceAndNoWarranty) {
  const std::string version = std::string("tirvo ") + TIRVO_VERSION + "\n" +
                              "Copyright (c) 2025-2026 The Tirvo team\n"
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

// The years and holders of the copyright are those of the licence itself.
TEST(CommandLine, TheVersionsCopyrightLineIsTheLicencesOwn) {
  const std::string output = ReadCommandLine({"--version"}).output;
  const std::size_t start = output.find('\n') + 1;
  const std::string copyright = output.substr(start, output.find('\n', start) - start);
  const std::string licence = testing_support::ReadFileBytes(TIRVO_LICENSE_FILE);
  ASSERT_FALSE(licence.empty()) << TIRVO_LICENSE_FILE;
  EXPECT_NE(licence.find("\n" + copyright + "\n"), std::string::npos) << copyright;
}

// An unknown word anywhere is refused, even after an option that would
// print and leave: what was meant cannot be known.
TEST(CommandLine, AnUnknownArgumentIsNamedOnOneLineWithStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;
  };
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
    EXPECT_EQ(answer.errors,
              "tirvo: unknown argument '" + c.named + "' (tirvo --help lists what it takes)\n");
  }
}

TEST(CommandLine, TheFirstOfTwoKnownOptionsIsAnsweredAndAnEndOfOptionsChangesNothing) {
  const std::string versionLine = std::string("tirvo ") + TIRVO_VERSION + "\n";
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-h", "-V"}, {"--help", "--"}}) {
    EXPECT_EQ(ReadCommandLine(arguments).output.rfind("Usage:", 0), 0u) << arguments.front();
  }
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-V", "--help"}, {"--version", "--"}}) {
    EXPECT_EQ(ReadCommandLine(arguments).output.rfind(versionLine, 0), 0u) << arguments.front();
  }
}

}  // namespace
