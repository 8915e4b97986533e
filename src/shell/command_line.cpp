#include "shell/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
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
    "Ctrl+C returns to the menu from anywhere; F10 types the winning numbers\n"
    "of the last check; in a window smaller than 80 x 25, Q leaves Tirvo.\n"
    "Games are saved to TIRVO.DTA in the current directory unless another\n"
    "name is typed. NO_COLOR, set and not empty, keeps the terminal's colours.\n"
    "\n"
    "  -h, --help               show this help and leave\n"
    "  -V, --version            show the version and leave\n"
    "      --check=FILE NUMBER...  write the check of the saved FILE against the\n"
    "                           winning numbers to standard output, as printed\n"
    "      --view=FILE          write the games of the saved FILE to standard\n"
    "                           output, as printed\n"
    "Long options may be shortened to any start that no other option shares.\n"
    "\n"
    "Exit status: 0 after the farewell or a listing; 1 after an untrapped error,\n"
    "when Tirvo cannot start, a listing's file cannot be read or this help\n"
    "cannot be written; 2 for an unknown argument or without a terminal Tirvo\n"
    "can use; 128 + n when ended by signal n.\n"
    "See man tirvo for the whole manual.\n"
    "Report bugs: Tirvo has no public address for bug reports yet.\n";

// The copyright line is the licence file's own, with the sign as GNU writes it.
constexpr const char* kVersionNotice =
    "Copyright (C) 2025-2026 The Tirvo team\n"
    "Licence: MIT (the file copyright among Tirvo's documentation).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

constexpr int kCheckOption = 256;
constexpr int kViewOption = 257;

// Long options may be shortened to any unambiguous start. A listing's file
// comes only after "=": on its own it would read as a winning number.
constexpr std::array<option, 5> kLongOptions{{{"help", no_argument, nullptr, 'h'},
                                              {"version", no_argument, nullptr, 'V'},
                                              {"check", optional_argument, nullptr, kCheckOption},
                                              {"view", optional_argument, nullptr, kViewOption},
                                              {nullptr, 0, nullptr, 0}}};

// "+": the options stop at "--" alone, never reordered, whatever
// POSIXLY_CORRECT says; the operands between them are collected here.
constexpr const char* kShortOptions = "+hV";

CommandLineAnswer Refused(const std::string& what) {
  return {false, {}, "tirvo: " + what + " (tirvo --help lists what it takes)\n", kBadArgument, {}};
}

CommandLineAnswer Unknown(const std::string& argument) {
  return Refused("unknown argument '" + argument + "'");
}

// The long options that `name` is the start of.
std::vector<std::string> OptionsStartingWith(std::string_view name) {
  std::vector<std::string> names;
  for (const option& known : kLongOptions) {
    if (known.name != nullptr && std::string_view(known.name).starts_with(name)) {
      names.push_back(std::string("--") + known.name);
    }
  }
  return names;
}

// A long option that getopt_long refused: one that several start alike, or
// one Tirvo does not know (an option given a value it does not take included).
CommandLineAnswer RefusedLongOption(const std::string& argument) {
  const std::string name = argument.substr(2, argument.find('=') - 2);
  const std::vector<std::string> meant = OptionsStartingWith(name);
  if (name.empty() || meant.size() < 2) return Unknown(argument);
  std::string choices = meant.front();
  for (std::size_t i = 1; i < meant.size(); ++i) {
    choices.append(i + 1 == meant.size() ? " or " : ", ").append(meant[i]);
  }
  return Refused("ambiguous argument '" + argument + "': " + choices);
}

// The arguments as getopt_long reads them: the program's name first, a null
// after the last, in copies of its own.
class ArgumentVector {
 public:
  explicit ArgumentVector(const std::vector<std::string>& arguments) : words_{"tirvo"} {
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  int Count() const { return static_cast<int>(words_.size()); }
  char** Data() { return pointers_.data(); }
  const std::string& operator[](int i) const { return words_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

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
  ArgumentVector argv(arguments);
  // 0 starts a fresh scan, whatever the last one left behind; the refusals
  // are said here, in Tirvo's words.
  optind = 0;
  opterr = 0;
  std::optional<ListingRequest> listing;
  int answered = 0;  // the first of help and version
  std::vector<std::string> operands;
  for (;;) {
    const int at = std::max(optind, 1);  // the argument getopt_long reads now
    const int option =
        getopt_long(argv.Count(), argv.Data(), kShortOptions, kLongOptions.data(), nullptr);
    if (option == -1) {
      if (optind >= argv.Count()) break;
      if (optind > at) {  // "--": what follows are operands
        for (int i = optind; i < argv.Count(); ++i) operands.push_back(argv[i]);
        break;
      }
      operands.push_back(argv[optind++]);
    } else if (option == 'h' || option == 'V') {
      if (answered == 0) answered = option;
    } else if (option == kCheckOption || option == kViewOption) {
      const bool check = option == kCheckOption;
      const std::string name = check ? "--check" : "--view";
      if (optarg == nullptr) return Refused(name + " names its file: " + name + "=FILE");
      if (listing) return Refused("one listing at a time: '" + argv[at] + "'");
      if (*optarg == '\0') return Refused(name + "= names no file");
      listing = ListingRequest{
          check ? ListingRequest::Kind::check : ListingRequest::Kind::view, optarg, {}};
    } else if (argv[at].starts_with("--")) {
      return RefusedLongOption(argv[at]);
    } else {
      return Unknown(std::string("-") + static_cast<char>(optopt));
    }
  }
  if (!operands.empty() && (!listing || listing->kind == ListingRequest::Kind::view)) {
    return Unknown(operands.front());
  }
  if (answered == 'h') return {false, kUsage, {}, 0, {}};
  if (answered == 'V') {
    return {false, std::string("tirvo ") + TIRVO_VERSION + "\n" + kVersionNotice, {}, 0, {}};
  }
  if (!listing) return {};
  if (std::optional<CommandLineAnswer> refused = TakeWinningNumbers(operands, *listing)) {
    return *refused;
  }
  return {false, {}, {}, 0, std::move(listing)};
}

}  // namespace shell
