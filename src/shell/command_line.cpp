// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <string_view>

#include "check/winning_entry.h"
#include "console/pc_services.h"
#include "console/run_state.h"

namespace shell {

namespace {

constexpr int kBadArgument = 2;

constexpr const char* kUsage =
    "Usage: tirvo [--help | --version]\n"
    "       tirvo --check=FILE [--] NUMBER...\n"
    "       tirvo --view=FILE\n"
    "\n"
    "Tirvo is an interactive lottery number picker for an 80 x 25 colour text\n"
    "console: it counts the combinations and odds of a lottery game, wheels key\n"
    "numbers, generates up to 100 random games, lists, prints and saves them,\n"
    "and checks a saved file against the numbers drawn.\n"
    "\n"
    "Keys: G, V, C and E at the main menu generate, view, check and exit;\n"
    "Ctrl+C returns to the menu from anywhere; F10 types the first 15\n"
    "characters of the last check's winning numbers; in a window smaller than\n"
    "80 x 25, Q leaves Tirvo.\n"
    "Games are saved to TIRVO.DTA in the current directory unless another\n"
    "name is typed. NO_COLOR, set and not empty, keeps the terminal's colours.\n"
    "\n"
    "  -h, --help               show this help and leave\n"
    "  -V, --version            show the version and leave\n"
    "      --check=FILE NUMBER...  write the check of the saved FILE against the\n"
    "                           winning numbers to standard output, as printed\n"
    "      --view=FILE          write the games of the saved FILE to standard\n"
    "                           output, as printed\n"
    "\n"
    "Exit status: 0 after the farewell or a listing; 1 after an untrapped error,\n"
    "when Tirvo cannot start, a listing's file cannot be read or this help\n"
    "cannot be written; 2 for an unknown argument or without a terminal Tirvo\n"
    "can use; 128 + n when ended by signal n.\n"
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

constexpr std::string_view kCheck = "--check";
constexpr std::string_view kView = "--view";

CommandLineAnswer Refused(const std::string& what) {
  return {false, {}, "tirvo: " + what + " (tirvo --help lists what it takes)\n", kBadArgument, {}};
}

CommandLineAnswer Unknown(const std::string& argument) {
  return Refused("unknown argument '" + argument + "'");
}

// "--check=FILE" or "--view=FILE": the kind and the file; none for any other option.
std::optional<ListingRequest> ListingOption(const std::string& argument) {
  for (const auto& [option, kind] : {std::pair{kCheck, ListingRequest::Kind::check},
                                     std::pair{kView, ListingRequest::Kind::view}}) {
    if (argument.starts_with(option) && argument.size() > option.size() &&
        argument[option.size()] == '=') {
      return ListingRequest{kind, argument.substr(option.size() + 1), {}};
    }
  }
  return std::nullopt;
}

// The operands as the winning numbers of a check: each split at its blanks.
std::optional<CommandLineAnswer> TakeWinningNumbers(const std::vector<std::string>& operands,
                                                    ListingRequest& listing) {
  const auto most = static_cast<std::size_t>(console::kMostWinningNumbers);
  for (const std::string& operand : operands) {
    // One more than the room left, to tell a list that is too long.
    const std::vector<std::string> numbers =
        check::SplitWinningEntry(operand, most + 1 - listing.winning.size());
    if (numbers.empty()) return Refused("an empty winning number '" + operand + "'");
    if (console::ToUtf8(console::FromUtf8(operand)) != operand) {
      return Refused("a winning number with a character Tirvo cannot show '" + operand + "'");
    }
    listing.winning.insert(listing.winning.end(), numbers.begin(), numbers.end());
    if (listing.winning.size() > most) return Refused("more than 20 winning numbers");
  }
  return std::nullopt;
}

}  // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments) {
  std::optional<ListingRequest> listing;
  std::string answered;  // the first of help and version
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (optionsEnded || !argument.starts_with('-')) {
      operands.push_back(argument);
    } else if (IsHelp(argument) || IsVersion(argument)) {
      if (answered.empty()) answered = argument;
    } else if (argument == kCheck || argument == kView) {
      return Refused(
          std::string(argument).append(" names its file: ").append(argument).append("=FILE"));
    } else if (std::optional<ListingRequest> asked = ListingOption(argument)) {
      if (listing) return Refused("one listing at a time: '" + argument + "'");
      if (asked->file.empty()) return Refused(argument + " names no file");
      listing = std::move(asked);
    } else {
      return Unknown(argument);
    }
  }
  if (!operands.empty() && (!listing || listing->kind == ListingRequest::Kind::view)) {
    return Unknown(operands.front());
  }
  if (IsHelp(answered)) return {false, kUsage, {}, 0, {}};
  if (IsVersion(answered)) {
    return {false, std::string("tirvo ") + TIRVO_VERSION + "\n" + kVersionNotice, {}, 0, {}};
  }
  if (!listing) return {};
  if (std::optional<CommandLineAnswer> refused = TakeWinningNumbers(operands, *listing)) {
    return *refused;
  }
  // A script whose numbers came out empty must not be told that no game won.
  if (listing->kind == ListingRequest::Kind::check && listing->winning.empty()) {
    return Refused("--check needs the winning numbers");
  }
  return {false, {}, {}, 0, std::move(listing)};
}

}  // namespace shell
