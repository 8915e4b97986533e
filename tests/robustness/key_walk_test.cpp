// SPDX-License-Identifier: MIT
// A seeded random walk of keys through the whole program. Most steps give
// the reply a player could give where the program waits, so that the walk
// gets deep into every dialogue; the rest are any key at all. The program
// must never crash, never wait anywhere but at a key wait (the session's
// settle aborts otherwise), and leave only by the farewell: no reply ends
// the run through a failure. A fresh session then goes on.
//
// TIRVO_WALK_KEYS sets the number of keys, TIRVO_WALK_SEED the seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/session.h"

namespace {

using platform::HostEvent;
using testing_support::BreakKey;
using testing_support::ExtendedKey;
using testing_support::Key;
using testing_support::Session;

// Where the program waits, as the screen shows it.
enum class Place {
  menu,
  highest,
  lowest,
  pick,
  repeats,
  odds,
  drawn,
  order,
  wheel,
  wheelCount,
  keyNumber,
  games,
  device,
  pause,
  results,
  saveName,
  sameSetup,
  fileName,
  viewRepeat,
  winningNumber,
  correct,
  unknown,
};

const char* NameOf(Place place) {
  static const char* const kNames[] = {
      "menu",       "highest",       "lowest",  "pick",       "repeats",   "odds",
      "drawn",      "order",         "wheel",   "wheelCount", "keyNumber", "games",
      "device",     "pause",         "results", "saveName",   "sameSetup", "fileName",
      "viewRepeat", "winningNumber", "correct", "unknown"};
  return kNames[static_cast<int>(place)];
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The prompts of the places where the program waits, on the cursor's row or
// above it.
const std::vector<std::pair<std::string, Place>> kPrompts = {
    {"Highest valid number in game", Place::highest},
    {"Lowest valid number [0/1]?", Place::lowest},
    {"Pick how many out of", Place::pick},
    {"Can the same number appear", Place::repeats},
    {"Do you want odds", Place::odds},
    {"How many numbers are actually drawn", Place::drawn},
    {"Does the order in which", Place::order},
    {"Do you want to Wheel", Place::wheel},
    {"How many numbers to Wheel?", Place::wheelCount},
    {"Key number, Zone", Place::keyNumber},
    {"How many games shall we play", Place::games},
    {"Output to <S>creen or <P>rinter?", Place::device},
    {"Filename (Default TIRVO.DTA):", Place::saveName},
    {"Is this correct [Y/N]?", Place::correct},
    {"Enter the name of the data file", Place::fileName},
    {"Enter the winning numbers", Place::winningNumber},
};

Place Where(const Session& session) {
  if (session.Row(1).compare(67, 12, "PAUSE ACTIVE") == 0) return Place::pause;
  const std::string bottom = session.Row(25);
  if (Contains(bottom, "<M>ore games")) return Place::results;
  if (Contains(bottom, "Same setup [Y/N]?")) return Place::sameSetup;
  if (Contains(bottom, "<R>epeat output       <Q>uit")) return Place::viewRepeat;
  if (Contains(session.Row(10), "<G>enerate new numbers")) return Place::menu;
  const int cursorRow = session.Cursor().row;
  // The winning numbers' entry: " n : " from column 20.
  const std::string here = session.Row(cursorRow);
  if (here.compare(18, 1, " ") == 0 && here.find(": ", 20) < 24) return Place::winningNumber;
  // The nearest prompt at or above the cursor: an entry asked again after
  // "Redo from start" shows only "? ", and a long reply wraps.
  for (int row = cursorRow; row >= 1; --row) {
    const std::string text = session.Row(row);
    for (const auto& [prompt, place] : kPrompts) {
      if (Contains(text, prompt)) return place;
    }
  }
  return Place::unknown;
}

// The replies a player might give at each place, with their weights. Names
// that end the program (outside the test's directory, a directory, a
// missing directory) are rare, so that saved files live long enough to be
// viewed and checked. A name of more than 71 characters is one the view
// cannot show in its "… is open." line.
struct Reply {
  std::string keys;
  int weight = 1;
};

const std::string kLongName = std::string(70, 'l') + ".dta";
// Beside the session's own directory, so that both names would reach it if
// the host let them out.
const std::filesystem::path kOutside =
    std::filesystem::temp_directory_path() / "tirvo-walk-outside.dta";
const std::string kAbsoluteName = kOutside.string();
const std::string kParentName = "../" + kOutside.filename().string();

const std::map<Place, std::vector<Reply>> kReplies = {
    {Place::menu, {{"g", 8}, {"G"}, {"v", 4}, {"c", 4}, {"e"}}},
    {Place::highest,
     {{"49\r", 4},
      {"10\r"},
      {"6\r"},
      {"2\r"},
      {"999\r"},
      {"-5\r"},
      {"0\r"},
      {"1000\r"},
      {"12.5\r"},
      {"3e2\r"},
      {"x\r"}}},
    {Place::lowest, {{"0"}, {"1", 2}}},
    {Place::pick, {{"6\r", 4}, {"3\r"}, {"1\r"}, {"10\r"}, {"11\r"}, {"0\r"}, {"2.5\r"}, {"-1\r"}}},
    {Place::repeats, {{"n", 2}, {"y"}}},
    {Place::odds, {{"n", 2}, {"y"}}},
    {Place::drawn, {{"6\r", 3}, {"7\r"}, {"3\r"}, {"0\r"}, {"49\r"}}},
    {Place::order, {{"n"}, {"y"}}},
    {Place::wheel, {{"n", 2}, {"y"}}},
    {Place::wheelCount, {{"1"}, {"2"}, {"3"}, {"0"}, {"9"}}},
    {Place::keyNumber, {{"1\r"}, {"2\r"}, {"5\r"}, {"20\r"}, {"0\r"}, {"99\r"}, {"-3\r"}}},
    {Place::games,
     {{"5\r", 4}, {"3\r"}, {"1\r"}, {"100\r"}, {"150\r"}, {"0\r"}, {"2.5\r"}, {"-1\r"}}},
    {Place::device, {{"s", 4}, {"S"}, {"p"}}},
    {Place::pause, {{" "}, {"x"}, {"\r"}}},
    {Place::results, {{"s", 3}, {"r"}, {"m", 2}, {"q", 2}}},
    {Place::saveName,
     {{"w1.dta\r", 20},
      {"w2.dta\r", 10},
      {"\r", 10},
      {kLongName + "\r", 3},
      {"sub/w.dta\r"},
      {kAbsoluteName + "\r"},
      {kParentName + "\r"},
      {".\r"}}},
    {Place::sameSetup, {{"y"}, {"n"}}},
    {Place::fileName,
     {{"w1.dta\r", 20},
      {"w2.dta\r", 10},
      {"TIRVO.DTA\r", 10},
      {kLongName + "\r"},
      {"missing.dta\r", 3},
      {"\r", 3},
      {kParentName + "\r"},
      {kAbsoluteName + "\r"},
      {".\r"},
      {"sub/\r"}}},
    {Place::viewRepeat, {{"r"}, {"q", 2}}},
    {Place::winningNumber,
     {{"7\r", 2},
      {"12\r", 2},
      {"33\r"},
      {"07\r"},
      {"49\r"},
      {"\r", 3},
      {std::string(30, '9') + "\r"}}},
    {Place::correct, {{"y", 3}, {"n"}}},
};

// Scan codes of the extended keys: F1 to F10, the cursor block, F11, F12.
const std::vector<unsigned char> kScanCodes = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68,  71,
                                               72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};

std::vector<HostEvent> Keys(const std::string& text) {
  std::vector<HostEvent> events;
  for (char c : text) events.push_back(Key(std::string(1, c)));
  return events;
}

class Walk {
 public:
  explicit Walk(unsigned long long seed) : random_(seed) {}

  // The keys of one step at `place`: a reply, or a key of any kind.
  std::vector<HostEvent> Step(Place place) {
    const auto replies = kReplies.find(place);
    if (replies != kReplies.end() && Chance(0.75)) return Keys(Weighed(replies->second));
    return AnyKey();
  }

  // Sometimes a key is pressed while a listing runs: it pauses the listing.
  bool PressDuringOutput() { return Chance(0.1); }

 private:
  std::vector<HostEvent> AnyKey() {
    const int kind = Below(100);
    if (kind < 25) return Keys(std::string(1, static_cast<char>('a' + Below(26))));
    if (kind < 32) return Keys(std::string(1, static_cast<char>('A' + Below(26))));
    if (kind < 50) return Keys(std::string(1, static_cast<char>('0' + Below(10))));
    if (kind < 60) return Keys("\r");
    if (kind < 62) return Keys("\n");
    if (kind < 66) return Keys("\x1b");
    if (kind < 71) return Keys("\b");
    if (kind < 80) return {ExtendedKey(Pick(kScanCodes))};
    if (kind < 84) return {ExtendedKey(platform::keys::kScanF10)};
    if (kind < 86) return {BreakKey()};
    if (kind < 87) return Keys("\x03");
    if (kind < 93) return Keys(std::string(1, static_cast<char>(1 + Below(255))));
    if (kind < 98) return Keys(std::string(1, " .-+/\"eD"[Below(8)]));
    // A line longer than the entry takes.
    return Keys(std::string(300, Chance(0.5) ? '7' : 'w'));
  }

  bool Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
  int Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <typename T>
  const T& Pick(const std::vector<T>& choices) {
    return choices[static_cast<std::size_t>(Below(static_cast<int>(choices.size())))];
  }

  const std::string& Weighed(const std::vector<Reply>& replies) {
    int total = 0;
    for (const Reply& reply : replies) total += reply.weight;
    int at = Below(total);
    for (const Reply& reply : replies) {
      if ((at -= reply.weight) < 0) return reply.keys;
    }
    return replies.back().keys;
  }

  std::mt19937_64 random_;
};

unsigned long long Setting(const char* name, unsigned long long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::stoull(value) : fallback;
}

std::string TextOf(const std::vector<HostEvent>& events) {
  std::string text;
  for (const HostEvent& event : events) {
    if (event.kind == HostEvent::Kind::breakKey) {
      text += "<break>";
    } else if (platform::keys::IsExtended(event.key)) {
      text.append("<extended ")
          .append(std::to_string(static_cast<unsigned char>(event.key[1])))
          .append(">");
    } else if (static_cast<unsigned char>(event.key[0]) < ' ') {
      text.append("<").append(std::to_string(static_cast<unsigned char>(event.key[0]))).append(">");
    } else {
      text += event.key;
    }
  }
  return text;
}

constexpr char kFarewell[] = "Goodbye and Good luck! Returning to system.";
constexpr char kUntrapped[] = "Untrapped error #";

// The failure code of an untrapped-failure line; 0 for the farewell, -1 for
// any other way out.
int ExitCode(const platform::ProgramExit& exit) {
  if (exit.signal != 0) return -1;
  if (exit.lastLine == kFarewell) return 0;
  if (exit.lastLine.rfind(kUntrapped, 0) != 0) return -1;
  return std::atoi(exit.lastLine.c_str() + sizeof kUntrapped - 1);
}

// The one way out a walk may take: "e" at the menu. No key ends the run
// through a failure.
bool ExitAllowed(Place place, int code) {
  return code == 0 && place == Place::menu;
}

// Where the walk must have been: each dialogue of the program.
std::set<std::string> Milestones(const Session& session, Place place) {
  std::set<std::string> seen;
  static const std::map<Place, std::string> kDialogues = {
      {Place::highest, "setup"},       {Place::drawn, "odds"},      {Place::keyNumber, "wheel"},
      {Place::games, "generation"},    {Place::device, "listing"},  {Place::results, "results"},
      {Place::saveName, "save name"},  {Place::viewRepeat, "view"}, {Place::correct, "check"},
      {Place::sameSetup, "same setup"}};
  if (const auto dialogue = kDialogues.find(place); dialogue != kDialogues.end()) {
    seen.insert(dialogue->second);
  }
  if (place == Place::results && Contains(session.Row(12), "Save completed.")) seen.insert("save");
  if (place == Place::pause && Contains(session.Row(25), "Press any key to return to opening")) {
    seen.insert("check listing");
  }
  return seen;
}

// With this many keys the walk reaches every dialogue.
constexpr unsigned long long kKeysToReachEverything = 20000;

TEST(KeyWalk, EveryKeyEndsAtAKeyWaitOrADesignedExit) {
  const unsigned long long keys = Setting("TIRVO_WALK_KEYS", 50000);
  const unsigned long long seed = Setting("TIRVO_WALK_SEED", 1);
  Walk walk(seed);
  std::optional<Session> session;
  session.emplace();
  unsigned long long tried = 0;
  unsigned long long steps = 0;
  std::map<std::string, int> exits;
  std::set<std::string> reached;
  std::map<Place, int> places;
  ASSERT_FALSE(std::filesystem::exists(kOutside)) << kOutside;
  while (tried < keys) {
    const Place place = Where(*session);
    ++places[place];
    for (const std::string& milestone : Milestones(*session, place)) reached.insert(milestone);
    const std::vector<HostEvent> step = walk.Step(place);
    if (place == Place::device && walk.PressDuringOutput()) session->PressDuringOutput({" "});
    session->Press(step);
    tried += step.size();
    ++steps;
    if (!session->Left()) continue;
    const platform::ProgramExit exit = session->Exit();
    const int code = ExitCode(exit);
    EXPECT_TRUE(ExitAllowed(place, code))
        << "after step " << steps << " at " << NameOf(place) << ", keys \"" << TextOf(step)
        << "\": " << exit.lastLine << " (signal " << exit.signal << ")";
    ++exits[(code == 0 ? std::string("farewell") : "failure " + std::to_string(code)) + " at " +
            NameOf(place)];
    session.reset();
    session.emplace();
  }
  session.reset();
  EXPECT_FALSE(std::filesystem::exists(kOutside)) << "a name reached outside the test's directory";

  std::ostringstream summary;
  summary << "key walk, seed " << seed << ": " << tried << " keys in " << steps << " steps; exits:";
  for (const auto& [exit, count] : exits) summary << " " << exit << " x" << count << ";";
  summary << " dialogues reached:";
  for (const std::string& milestone : reached) summary << " " << milestone << ",";
  summary << " steps at a wait the walk did not recognise: " << places[Place::unknown];
  std::cout << summary.str() << "\n";
  testing::Test::RecordProperty("keys", std::to_string(tried));
  testing::Test::RecordProperty("summary", summary.str());

  if (keys >= kKeysToReachEverything) {
    const std::set<std::string> everything = {"setup",   "odds",    "wheel",         "generation",
                                              "listing", "results", "save name",     "save",
                                              "view",    "check",   "check listing", "same setup"};
    EXPECT_EQ(reached, everything) << summary.str();
    EXPECT_LT(places[Place::unknown], static_cast<int>(steps / 10))
        << "the walk often did not know where it was";
  }
}

}  // namespace
