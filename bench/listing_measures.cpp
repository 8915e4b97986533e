// SPDX-License-Identifier: MIT
#include "listing_measures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "pty_session.h"

namespace bench {

namespace {

// Long enough for the last bytes of a screen to arrive, short enough to
// leave the program waiting for a key and nothing else.
constexpr milliseconds kSettle{50};
// The largest listing takes seconds: a bound on the wait, not a measure.
constexpr milliseconds kListingPatience{120'000};

// The end texts are searched for in the screen's text as they stand, so their spacing counts.
// Tirvo and the floor must both show them, or the wait for the listing's end runs out its
// patience.
const std::string kViewEnd = "<R>epeat output       <Q>uit";
const std::string kCheckEnd = "Press any key to return to opening menu.";

// An empty list of winning numbers means the view. This one answer picks the menu key, the prompts
// to expect, the end text and the key that leaves the listing.
bool IsCheck(const ListingJob& job) {
  return !job.winning.empty();
}

const std::string& EndText(const ListingJob& job) {
  return IsCheck(job) ? kCheckEnd : kViewEnd;
}

// Reads until the program has used no processor time for kSettle: it waits
// for a key.
void WaitUntilIdle(PtySession& session) {
  // Processor time, not silence on the terminal, tells waiting from working: a program that
  // computes without writing still moves this figure.
  std::chrono::nanoseconds used = session.ProcessorTime();
  for (int i = 0; i < PtySession::kPatience / kSettle; ++i) {
    session.ReadFor(kSettle);
    const std::chrono::nanoseconds now = session.ProcessorTime();
    if (now == used) return;
    used = now;
  }
  // Reached when the processor time moved in every slice of kSettle that fits into kPatience.
  throw std::runtime_error("the program never came to wait");
}

// Types `start`, then reads until the listing's end stands on the screen and
// the program waits.
Listing TimeListing(PtySession& session, const ListingJob& job, const std::string& start) {
  // Start-up and the drawing of the prompt must be over before the first reading, or their
  // processor time would count as the listing's.
  WaitUntilIdle(session);
  const std::chrono::nanoseconds before = session.ProcessorTime();
  session.Type(start);
  const std::string& end = EndText(job);
  session.ReadUntil([&] { return session.Screen().ScreenText().find(end) != std::string::npos; },
                    "the end of the listing", kListingPatience);
  // The end text can arrive while the program still has work to do, so the second reading waits
  // until that work is spent as well.
  WaitUntilIdle(session);
  return {session.ProcessorTime() - before, session.PeakResidentKib(),
          session.Screen().ScreenText()};
}

}  // namespace

Listing MeasureTirvoListing(const std::string& tirvo, const ListingJob& job) {
  // The session gets the file's directory, which is why the file's name alone is typed below.
  PtySession session(tirvo, job.file.parent_path().string());
  session.WaitForText("<E>xit to DOS");
  // Each key is typed only once its prompt stands on the screen, so the order of waits and keys
  // must follow the program's own dialogue.
  session.Type(IsCheck(job) ? "c" : "v");
  session.WaitForText("(Press RETURN to quit)");
  session.Type(job.file.filename().string() + "\r");
  if (IsCheck(job)) {
    session.WaitForText("Enter the winning numbers");
    for (const std::string& number : job.winning) session.Type(number + "\r");
    // Fewer than 20 numbers end with an empty entry; after the 20th it ends by itself.
    if (job.winning.size() < 20) session.Type("\r");
    session.WaitForText("Is this correct [Y/N]?");
    session.Type("y");
  }
  session.WaitForText("Output to <S>creen or <P>rinter?");
  const Listing listing = TimeListing(session, job, "s");
  // The check ends at any key, the view only at its own choice; both then lead back to the opening
  // menu, where "e" leaves the program.
  session.Type(IsCheck(job) ? " " : "q");
  session.WaitForText("<E>xit to DOS");
  session.Type("e");
  session.WaitForExit();
  return listing;
}

Listing MeasureFloorListing(const std::string& floor, const ListingJob& job, FloorWrites writes) {
  std::vector<std::string> arguments;
  // FloorWrites::buffered adds no option: it is what the floor program does when given only the
  // file and the numbers.
  if (writes == FloorWrites::everyLine) arguments.push_back("--every-line");
  if (writes == FloorWrites::shownLines) arguments.push_back("--shown-lines");
  arguments.push_back(job.file.filename().string());
  arguments.insert(arguments.end(), job.winning.begin(), job.winning.end());
  PtySession session(floor, job.file.parent_path().string(), {}, arguments);
  // Enter starts the floor's listing as "s" starts Tirvo's, so both are timed from a key to an
  // idle screen.
  const Listing listing = TimeListing(session, job, "\r");
  session.Type("\r");
  session.WaitForExit();
  return listing;
}

// The first argument is the path of the program and must be there; posix_spawn does not search
// PATH for it.
CommandTimes TimesOfCommand(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers borrow the strings of `arguments`, which outlive the spawn.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int output[2];
  // With O_CLOEXEC the child keeps neither end of the pipe except the copy made as its standard
  // output.
  if (pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the listing");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's writing end must be closed before the reading starts: while it is open, read
  // would never report the end of the output.
  close(output[1]);
  if (spawned != 0) {
    close(output[0]);
    throw std::runtime_error("cannot run " + arguments.front());
  }
  std::array<char, 1 << 16> bytes;
  while (read(output[0], bytes.data(), bytes.size()) > 0) {
  }
  close(output[0]);
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this one child, where getrusage would add up all children waited for.
  // A signal that interrupts the wait only repeats it.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const auto wall = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(arguments.front() + " did not list the file");
  }
  const auto time = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  return {time(usage.ru_utime) + time(usage.ru_stime), wall};
}

std::vector<std::string> ListedRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);) {
    // Rows above the first one with "Pick" are dropped; a screen without it gives an empty result.
    if (rows.empty() && line.find("Pick") == std::string::npos) continue;
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the row stays
    // as an empty string. Blank rows between listed ones are thus kept.
    rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace bench
