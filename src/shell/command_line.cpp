#include "shell/command_line.h"

#include <algorithm>

namespace shell {

namespace {

constexpr int kBadArgument = 2;

constexpr const char* kUsage =
    "Usage: tirvo [--help | --version]\n"
    "\n"
    "Tirvo is an interactive lottery number picker for an 80 x 25 colour text\n"
    "console: it counts the combinations and odds of a lottery game, wheels key\n"
    "numbers, generates up to 100 random games, lists, prints and saves them,\n"
    "and checks a saved file against the numbers drawn.\n"
    "\n"
    "Keys: G, V, C and E at the main menu generate, view, check and exit;\n"
    "Ctrl+C returns to the menu from anywhere; F10 types the winning numbers\n"
    "of the last check; in a window smaller than 80 x 25, Q leaves Tirvo.\n"
    "Games are saved to TIRVO.DTA in the current directory unless another\n"
    "name is typed. NO_COLOR, set and not empty, keeps the terminal's colours.\n"
    "\n"
    "  -h, --help     show this help and leave\n"
    "  -V, --version  show the version and leave\n"
    "\n"
    "Exit status: 0 after the farewell; 1 after an untrapped error, when Tirvo\n"
    "cannot start or this help cannot be written; 2 for an unknown argument or\n"
    "without a terminal Tirvo can use; 128 + n when ended by signal n.\n"
    "See man tirvo for the whole manual.\n"
    "Report bugs: Tirvo has no public address for bug reports yet.\n";

// The copyright line is the licence file's own.
constexpr const char* kVersionNotice =
    "Copyright (c) 2025-2026 The Tirvo team\n"
    "Licence: MIT (the file copyright among Tirvo's documentation).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

bool IsHelp(const std::string& argument) {
  return argument == "--help" || argument == "-h";
}

bool IsVersion(const std::string& argument) {
  return argument == "--version" || argument == "-V";
}

// The first argument Tirvo does not take: an unknown option, or the first
// operand after the "--" that ends the options, as Tirvo takes no operands.
std::vector<std::string>::const_iterator FirstRefused(const std::vector<std::string>& arguments) {
  const auto endOfOptions = std::find(arguments.begin(), arguments.end(), "--");
  const auto unknown = std::find_if(
      arguments.begin(), endOfOptions,
      [](const std::string& argument) { return !IsHelp(argument) && !IsVersion(argument); });
  if (unknown != endOfOptions || endOfOptions == arguments.end()) return unknown;
  return endOfOptions + 1;
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments) {
  const auto refused = FirstRefused(arguments);
  if (refused != arguments.end()) {
    return {false,
            {},
            "tirvo: unknown argument '" + *refused + "' (tirvo --help lists what it takes)\n",
            kBadArgument};
  }
  if (arguments.empty() || arguments.front() == "--") return {};
  if (IsHelp(arguments.front())) return {false, kUsage, {}, 0};
  return {false, std::string("tirvo ") + TIRVO_VERSION + "\n" + kVersionNotice, {}, 0};
}

}  // namespace shell
