// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <variant>

#include "check/winning_entry.h"
#include "console/pc_services.h"
#include "console/run_state.h"

namespace shell {

namespace {

constexpr const char* kUsage =
    "Usage: tirvo [--help | --version]\n"
    "       tirvo --check=FILE [--] NUMBER...\n"
    "       tirvo --view=FILE\n"
    "       tirvo --generate=GAMES --highest=H --pick=K [--lowest=0|1] [--repeats]\n"
    "             [--key=N,...] [--seed=HH:MM:SS.hh] [--save=FILE]\n"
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
    "      --generate=GAMES     write GAMES new games to standard output, as\n"
    "                           printed, of the game that these options describe:\n"
    "      --highest=H          its highest number\n"
    "      --lowest=0|1         its lowest number, 1 unless given\n"
    "      --pick=K             its numbers per game, 1 to 10\n"
    "      --repeats            a number may appear more than once in a game\n"
    "      --key=N,...          the key numbers every game starts with, one for\n"
    "                           each zone of the wheel\n"
    "      --seed=HH:MM:SS.hh   the time the clock reads as the run starts, moving\n"
    "                           on only while Tirvo waits: the same games on every\n"
    "                           run; the real clock unless given\n"
    "      --save=FILE          save the new games to FILE as well\n"
    "Long options may be shortened to any start that no other option shares.\n"
    "\n"
    "Exit status: 0 after the farewell or a listing; 1 after an untrapped error,\n"
    "when Tirvo cannot start, a listing's file cannot be read or saved or this\n"
    "help cannot be written; 2 for an unknown argument or value, or without a\n"
    "terminal Tirvo can use; 128 + n when ended by signal n.\n"
    "See man tirvo for the whole manual.\n"
    "Report bugs: Tirvo has no public address for bug reports yet.\n";

// The copyright line is the licence file's own, with the sign as GNU writes it.
constexpr const char* kVersionNotice =
    "Copyright (C) 2025-2026 The Tirvo team\n"
    "Licence: MIT (the file copyright among Tirvo's documentation).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

enum OptionCode : int {
  kCheck = 256,
  kView,
  kGenerate,
  kHighest,
  kLowest,
  kPick,
  kRepeats,
  kKey,
  kSeed,
  kSave,
};

// An option that takes a value, always after "=": a value on its own would
// read as a winning number.
struct ValueOption {
  int code;
  const char* name;
  const char* what;  // what its value is
  const char* form;  // how its value is written
};

constexpr std::array<ValueOption, 9> kValueOptions{{
    {kCheck, "check", "file", "FILE"},
    {kView, "view", "file", "FILE"},
    {kGenerate, "generate", "count", "GAMES"},
    {kHighest, "highest", "number", "H"},
    {kLowest, "lowest", "number", "0|1"},
    {kPick, "pick", "count", "K"},
    {kKey, "key", "numbers", "N,..."},
    {kSeed, "seed", "time", "HH:MM:SS.hh"},
    {kSave, "save", "file", "FILE"},
}};

const ValueOption* ValueOptionOf(int code) {
  for (const ValueOption& value : kValueOptions) {
    if (value.code == code) return &value;
  }
  return nullptr;
}

// Long options may be shortened to any start that no other option shares.
// The table ends with an empty entry.
constexpr std::array<option, 3 + kValueOptions.size() + 1> kLongOptions = [] {
  std::array<option, 3 + kValueOptions.size() + 1> all{
      {{"help", no_argument, nullptr, 'h'},
       {"version", no_argument, nullptr, 'V'},
       {"repeats", no_argument, nullptr, kRepeats}}};
  for (std::size_t i = 0; i < kValueOptions.size(); ++i) {
    all[3 + i] = {kValueOptions[i].name, optional_argument, nullptr, kValueOptions[i].code};
  }
  return all;
}();

// "+": the arguments are read in their order, never reordered, whatever
// POSIXLY_CORRECT says; getopt_long stops at an operand, which is taken
// here before it reads on, and at "--", after which all are operands.
constexpr const char* kShortOptions = "+hV";

CommandLineAnswer Refused(const std::string& what) {
  return {false, {}, UsageErrorLine(what), kUsageError, {}};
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

// What the options said, before it is taken as a whole.
struct Given {
  int answered = 0;  // the first of help and version
  std::optional<ListingRequest::Kind> listing;
  std::map<int, std::string> values;  // by option code
  bool repeats = false;
  std::vector<std::string> operands;
};

// Notes one value option; a refusal when it cannot be meant.
std::optional<CommandLineAnswer> TakeValue(const ValueOption& value, const std::string& argument,
                                           Given& given) {
  const std::string name = std::string("--") + value.name;
  if (optarg == nullptr) {
    return Refused(name + " names its " + value.what + ": " + name + "=" + value.form);
  }
  std::optional<ListingRequest::Kind> listing;
  if (value.code == kCheck) listing = ListingRequest::Kind::check;
  if (value.code == kView) listing = ListingRequest::Kind::view;
  if (value.code == kGenerate) listing = ListingRequest::Kind::generate;
  if (listing && given.listing) return Refused("one listing at a time: '" + argument + "'");
  if (given.values.contains(value.code)) return Refused(name + " is given twice");
  if (*optarg == '\0') return Refused(name + "= names no " + value.what);
  if (listing) given.listing = listing;
  given.values[value.code] = optarg;
  return std::nullopt;
}

// The options and operands, as getopt_long reads them.
std::variant<Given, CommandLineAnswer> ReadArguments(const std::vector<std::string>& arguments) {
  ArgumentVector argv(arguments);
  // 0 starts a fresh scan, whatever the last one left behind; the refusals
  // are said here, in Tirvo's words.
  optind = 0;
  opterr = 0;
  Given given;
  for (;;) {
    const int at = std::max(optind, 1);  // the argument getopt_long reads now
    const int option =
        getopt_long(argv.Count(), argv.Data(), kShortOptions, kLongOptions.data(), nullptr);
    if (option == -1) {
      if (optind >= argv.Count()) break;
      if (optind > at) {  // "--": what follows are operands
        for (int i = optind; i < argv.Count(); ++i) given.operands.push_back(argv[i]);
        break;
      }
      given.operands.push_back(argv[optind++]);
    } else if (option == 'h' || option == 'V') {
      if (given.answered == 0) given.answered = option;
    } else if (option == kRepeats) {
      given.repeats = true;
    } else if (const ValueOption* value = ValueOptionOf(option)) {
      if (std::optional<CommandLineAnswer> refused = TakeValue(*value, argv[at], given)) {
        return *refused;
      }
    } else if (argv[at].starts_with("--")) {
      return RefusedLongOption(argv[at]);
    } else {
      return Unknown(std::string("-") + static_cast<char>(optopt));
    }
  }
  return given;
}

// The operands as the winning numbers of a check: each split at its blanks.
std::optional<CommandLineAnswer> TakeWinningNumbers(const std::vector<std::string>& operands,
                                                    ListingRequest& listing) {
  // The loop returns as soon as the list is longer than this, so the room worked out below is at
  // least 1 and the unsigned subtraction cannot wrap. With 18 numbers taken the limit passed is 3,
  // enough to reach 21.
  const auto most = static_cast<std::size_t>(console::kMostWinningNumbers);
  for (const std::string& operand : operands) {
    // One more than the room left, to tell a list that is too long.
    const std::vector<std::string> numbers =
        check::SplitWinningEntry(operand, most + 1 - listing.winning.size());
    if (numbers.empty()) return Refused("an empty winning number '" + operand + "'");
    // A character missing from the console's set does not survive the way there and back, so a
    // changed text shows that one was lost.
    if (console::ToUtf8(console::FromUtf8(operand)) != operand) {
      return Refused("a winning number with a character Tirvo cannot show '" + operand + "'");
    }
    listing.winning.insert(listing.winning.end(), numbers.begin(), numbers.end());
    // The message spells the limit out instead of taking it from kMostWinningNumbers, so both have
    // to change together.
    if (listing.winning.size() > most) return Refused("more than 20 winning numbers");
  }
  return std::nullopt;
}

// "HH:MM:SS.hh", two digits each, as a clock gives the time of day.
std::optional<console::TimeOfDay> ReadTimeOfDay(const std::string& text) {
  constexpr std::string_view kForm = "00:00:00.00";
  if (text.size() != kForm.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == '0' ? !digit : text[i] != kForm[i]) return std::nullopt;
  }
  auto part = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  const console::TimeOfDay time{part(0), part(3), part(6), part(9)};
  if (time.hours > 23 || time.minutes > 59 || time.seconds > 59) return std::nullopt;
  return time;
}

// The options that describe the game of new games.
constexpr std::array<int, 7> kGameOptions{kHighest, kLowest, kPick, kRepeats, kKey, kSeed, kSave};

std::optional<std::string> Value(const Given& given, int code) {
  const auto value = given.values.find(code);
  if (value == given.values.end()) return std::nullopt;
  return value->second;
}

// New games of the game the options describe; its values are taken when the
// listing runs.
std::variant<ListingRequest, CommandLineAnswer> GenerationOf(const Given& given) {
  ListingRequest request{
      ListingRequest::Kind::generate, Value(given, kSave).value_or(""), {}, {}, {}};
  request.game = {*Value(given, kGenerate), Value(given, kHighest), Value(given, kLowest),
                  Value(given, kPick),      given.repeats,          Value(given, kKey)};
  if (const std::optional<std::string> seed = Value(given, kSeed)) {
    request.seed = ReadTimeOfDay(*seed);
    if (!request.seed) {
      return Refused("--seed=" + *seed + ": not a time of day as HH:MM:SS.hh, 00:00:00.00 to " +
                     "23:59:59.99");
    }
  }
  return request;
}

// The first option of the game given without --generate.
std::optional<std::string> StrayGameOption(const Given& given) {
  for (const int code : kGameOptions) {
    if (code == kRepeats ? given.repeats : given.values.contains(code)) {
      return code == kRepeats ? "--repeats" : std::string("--") + ValueOptionOf(code)->name;
    }
  }
  return std::nullopt;
}

std::variant<ListingRequest, CommandLineAnswer> ListingOf(const Given& given) {
  if (*given.listing == ListingRequest::Kind::generate) return GenerationOf(given);
  const int code = *given.listing == ListingRequest::Kind::check ? kCheck : kView;
  ListingRequest listing{*given.listing, *Value(given, code), {}, {}, {}};
  if (std::optional<CommandLineAnswer> refused = TakeWinningNumbers(given.operands, listing)) {
    return *refused;
  }
  // A script whose numbers came out empty must not be told that no game won.
  if (listing.kind == ListingRequest::Kind::check && listing.winning.empty()) {
    return Refused("--check needs the winning numbers");
  }
  return listing;
}

}  // namespace

std::string UsageErrorLine(const std::string& what) {
  return "tirvo: " + what + " (tirvo --help lists what it takes)\n";
}

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments) {
  // Nothing to read: nothing is allocated, so that a start short of memory
  // gets as far as the terminal and is said there.
  if (arguments.empty()) return {};
  std::variant<Given, CommandLineAnswer> read = ReadArguments(arguments);
  if (CommandLineAnswer* refused = std::get_if<CommandLineAnswer>(&read)) return *refused;
  const Given& given = std::get<Given>(read);
  if (!given.operands.empty() && given.listing != ListingRequest::Kind::check) {
    return Unknown(given.operands.front());
  }
  if (given.answered == 'h') return {false, kUsage, {}, 0, {}};
  if (given.answered == 'V') {
    return {false, std::string("tirvo ") + TIRVO_VERSION + "\n" + kVersionNotice, {}, 0, {}};
  }
  if (given.listing != ListingRequest::Kind::generate) {
    if (const std::optional<std::string> stray = StrayGameOption(given)) {
      return Refused(*stray + " goes only with --generate");
    }
  }
  if (!given.listing) return {};
  std::variant<ListingRequest, CommandLineAnswer> listing = ListingOf(given);
  if (CommandLineAnswer* refused = std::get_if<CommandLineAnswer>(&listing)) return *refused;
  return {false, {}, {}, 0, std::move(std::get<ListingRequest>(listing))};
}

}  // namespace shell
