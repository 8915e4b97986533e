#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::ReadCommandLine;

TEST(CommandLine, NoArgumentsStartsTheProgram) {
  const shell::CommandLineAnswer answer = ReadCommandLine({});
  EXPECT_TRUE(answer.run);
  EXPECT_EQ(answer.output, "");
  EXPECT_EQ(answer.errors, "");
}

TEST(CommandLine, HelpTellsWhatTirvoIsAndHowToLeaveIt) {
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
  }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  for (const char* option : {"--version", "-V"}) {
    const shell::CommandLineAnswer answer = ReadCommandLine({option});
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.output, std::string("tirvo ") + TIRVO_VERSION + "\n") << option;
    EXPECT_EQ(answer.errors, "");
  }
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
                                         {{"--", "--help"}, "--"},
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

TEST(CommandLine, TheFirstOfTwoKnownOptionsIsAnswered) {
  EXPECT_NE(ReadCommandLine({"-h", "-V"}).output.find("Usage:"), std::string::npos);
  EXPECT_EQ(ReadCommandLine({"-V", "--help"}).output, std::string("tirvo ") + TIRVO_VERSION + "\n");
}

}  // namespace
