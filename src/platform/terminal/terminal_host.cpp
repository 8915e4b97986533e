#include "platform/terminal/terminal_host.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <utility>

#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/printer/spooler.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keys.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPresentInterval = std::chrono::milliseconds(100);
// A look at the keyboard while the program works (a listing looks once a
// line) asks the terminal at most this often: a key is seen this much later
// at worst, and a fast listing costs no system call per line.
constexpr auto kLookInterval = std::chrono::milliseconds(2);
// ncurses waits this long after an Esc for the rest of a key sequence.
constexpr int kEscapeDelay = 25;

// The user's home directory, as the shell finds it: $HOME, else the user's
// record; empty when neither says.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool IsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "linux") == 0;
}

// The Linux console's bell pitch and duration controls: no terminfo
// capability exists for them.
std::string BellSequence(int hertz, int milliseconds) {
  return "\033[10;" + std::to_string(hertz) + "]\033[11;" + std::to_string(milliseconds) + "]";
}
constexpr const char* kBellReset = "\033[10]\033[11]";

// NO_COLOR, set and not empty, asks for the terminal's own colours.
bool ColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || *noColour == '\0';
}

// Outside UTF-8 the lines come from the terminal's line-drawing set, except
// on the Linux console, which ignores the switch to it in its UTF-8 mode.
Glyphs GlyphsForTerminal(bool linuxConsole) {
  if (LocaleIsUtf8()) return Glyphs::unicode;
  return linuxConsole ? Glyphs::ascii : Glyphs::lineDrawing;
}

// raw(), not cbreak(): Ctrl+C and Ctrl+S are keys, and Ctrl+Z suspends at a
// step boundary of the program's own, not in the middle of a drawing.
void StartCurses() {
  raw();
  nonl();
  noecho();
  keypad(stdscr, TRUE);
  DefineMissingKeys();
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelay);
  curs_set(0);
  if (has_colors() && ColourWanted()) start_color();
}

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// While the window cannot show the screen no key reaches the program, which
// would act unseen; the key the notice names leaves through the farewell.
std::optional<HostEvent> Admitted(std::optional<HostEvent> event) {
  if (!event || !TerminalDisplay::TooSmall()) return event;
  const bool leave =
      event->kind == HostEvent::Kind::key && event->key.size() == 1 &&
      std::toupper(static_cast<unsigned char>(event->key[0])) == TerminalDisplay::kLeaveKey;
  if (leave) return HostEvent{HostEvent::Kind::farewell, {}, 0, {}};
  return std::nullopt;
}

// The terminal host as ncurses drives it.
class CursesHost final : public TerminalHost {
 public:
  CursesHost(SCREEN* terminal, const termios& startModes);
  ~CursesHost() override;
  CursesHost(const CursesHost&) = delete;
  CursesHost& operator=(const CursesHost&) = delete;

  void Restore() override;
  void Present(TextScreen& screen, bool waiting) override;
  HostEvent NextEvent(Deadline deadline, Watched watched) override;
  void Beep() override;
  TimeOfDay Now() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;

 private:
  enum class Input { ready, none, ended, watchedReady };

  void StartSound(int hertz, double ticks, int milliseconds) override;
  std::string LeaveFullScreenOutput() const;
  Input WaitForInput(Deadline deadline, Watched watched);
  bool Passed(Deadline deadline);
  bool DueToAskTerminal(std::optional<Clock::time_point> now);
  std::optional<HostEvent> KeyWithin(int milliseconds);
  void NoteWhetherOutputIsGone();
  void Suspend();

  SCREEN* terminal_;
  SignalWatch signals_;
  TerminalDisplay display_;
  const bool linuxConsole_;
  bool restored_ = false;
  bool terminalGone_ = false;
  bool suspendTyped_ = false;
  // Events read ahead of the one handed out: what followed a lone Esc.
  std::deque<HostEvent> readAhead_;
  // From the start: the screen's first picture is the one a wait shows.
  Clock::time_point lastPresent_ = Clock::now();
  Clock::time_point lastLook_{};
  // The time Present read: the keyboard presents before each look, and the
  // look's throttle needs no reading of its own.
  std::optional<Clock::time_point> presentedAt_;
};

}  // namespace

bool LocaleIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::unique_ptr<TerminalHost> TerminalHost::Open() {
  termios startModes{};
  tcgetattr(STDIN_FILENO, &startModes);
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) return nullptr;
  // A terminal that cannot place its cursor (TERM=dumb) cannot show a page.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(terminal);
    return nullptr;
  }
  StartCurses();
  return std::make_unique<CursesHost>(terminal, startModes);
}

CursesHost::CursesHost(SCREEN* terminal, const termios& startModes)
    : terminal_(terminal),
      display_(GlyphsForTerminal(IsLinuxConsole()), ColourWanted()),
      linuxConsole_(IsLinuxConsole()) {
  signals_.WatchResizes();
  signals_.PrepareCrashRestore(startModes, LeaveFullScreenOutput());
}

CursesHost::~CursesHost() {
  Restore();
  delscreen(terminal_);
}

// What endwin() would send, prepared for a crash, when ncurses cannot be used.
std::string CursesHost::LeaveFullScreenOutput() const {
  std::string output =
      Capability("sgr0") + Capability("rmkx") + Capability("cnorm") + Capability("rmcup");
  if (linuxConsole_) output += kBellReset;
  return output;
}

void CursesHost::Restore() {
  if (restored_) return;
  restored_ = true;
  if (linuxConsole_) putp(kBellReset);
  endwin();
  signals_.Release();
}

void CursesHost::Present(TextScreen& screen, bool waiting) {
  const Clock::time_point now = Clock::now();
  presentedAt_ = now;
  if (!waiting && now - lastPresent_ < kPresentInterval) return;
  lastPresent_ = now;
  display_.Show(screen);
  NoteWhetherOutputIsGone();
}

// ncurses ignores failed writes: a terminal closed under the program shows
// only in poll().
void CursesHost::NoteWhetherOutputIsGone() {
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&output, 1, 0) > 0 && (output.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    terminalGone_ = true;
  }
}

// Gives the terminal to the shell as the way out does, stops, and takes it
// back as it is then: its modes, its size, all of the screen.
void CursesHost::Suspend() {
  if (linuxConsole_) putp(kBellReset);
  endwin();
  signals_.StopUntilContinued();
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  // The first refresh after endwin() restores the program's terminal modes.
  refresh();
  display_.Resized();
}

// The signal flags are read at every call; a look that comes too soon after
// the last one does not ask the terminal.
HostEvent CursesHost::NextEvent(Deadline deadline, Watched watched) {
  const std::optional<Clock::time_point> presentedAt = std::exchange(presentedAt_, std::nullopt);
  const bool look = watched.fd < 0 && Passed(deadline);
  for (bool ask = !look || DueToAskTerminal(presentedAt);; ask = true) {
    if (int signal = signals_.TerminatingSignal())
      return {HostEvent::Kind::terminate, {}, signal, {}};
    if (signals_.TakeBreak()) return {HostEvent::Kind::breakKey, {}, 0, {}};
    if (signals_.TakeSuspension() || suspendTyped_) {
      suspendTyped_ = false;
      Suspend();
      continue;
    }
    if (!readAhead_.empty()) {
      HostEvent event = std::move(readAhead_.front());
      readAhead_.pop_front();
      return event;
    }
    if (terminalGone_) return {HostEvent::Kind::hangUp, {}, 0, {}};
    if (!ask) return {};

    wint_t key = 0;
    errno = 0;
    int status = wget_wch(stdscr, &key);
    if (status != ERR) {
      if (status == KEY_CODE_YES && key == KEY_RESIZE) {
        display_.Resized();
        continue;
      }
      if (IsSuspendKey(status, key)) {
        suspendTyped_ = true;
        continue;
      }
      std::optional<HostEvent> event = Admitted(DecodeKey(status, key));
      if (event && event->key == std::string(1, keys::kEscape)) {
        for (HostEvent& paired : PairWithEscape(KeyWithin(kEscapeDelay))) {
          readAhead_.push_back(std::move(paired));
        }
        continue;
      }
      if (event) return *event;
      continue;
    }
    if (errno == EIO) {
      terminalGone_ = true;
      continue;
    }
    // Even a look that must not wait asks poll(), since a terminal that has
    // gone shows only there: a read finds no key then, as when none is typed.
    switch (WaitForInput(deadline, watched)) {
      case Input::watchedReady:
        return {HostEvent::Kind::ready, {}, 0, {}};
      case Input::ended:
        terminalGone_ = true;
        break;
      case Input::none:
        if (Passed(deadline)) return {};
        break;
      case Input::ready:
        break;
    }
  }
}

bool CursesHost::Passed(Deadline deadline) {
  return deadline == kAtOnce || SteadyMilliseconds() >= deadline;
}

// `now` is the time Present read for this look, if it did.
bool CursesHost::DueToAskTerminal(std::optional<Clock::time_point> now) {
  if (!now) now = Clock::now();
  if (*now - lastLook_ < kLookInterval) return false;
  lastLook_ = *now;
  return true;
}

// The key read within `milliseconds`, if any; none for a terminal that has
// gone, and for Ctrl+Z, which suspends the program once the Esc is handed out.
std::optional<HostEvent> CursesHost::KeyWithin(int milliseconds) {
  const Deadline end = SteadyMilliseconds() + milliseconds;
  for (;;) {
    wint_t key = 0;
    const int status = wget_wch(stdscr, &key);
    if (status == KEY_CODE_YES && key == KEY_RESIZE) {
      display_.Resized();
    } else if (IsSuspendKey(status, key)) {
      suspendTyped_ = true;
      return std::nullopt;
    } else if (status != ERR) {
      if (std::optional<HostEvent> event = DecodeKey(status, key)) return event;
    } else if (SteadyMilliseconds() >= end) {
      return std::nullopt;
    } else if (WaitForInput(end, {}) == Input::ended) {
      terminalGone_ = true;
      return std::nullopt;
    }
  }
}

CursesHost::Input CursesHost::WaitForInput(Deadline deadline, Watched watched) {
  std::array<pollfd, 3> polled{{{STDIN_FILENO, POLLIN, 0},
                                {signals_.WakeDescriptor(), POLLIN, 0},
                                {watched.fd, watched.events, 0}}};
  int timeout = -1;
  if (deadline == kAtOnce) {
    timeout = 0;
  } else if (deadline != kNoDeadline) {
    timeout = static_cast<int>(std::clamp(deadline - SteadyMilliseconds(), 0LL, 1LL * INT_MAX));
  }
  if (poll(polled.data(), polled.size(), timeout) <= 0) return Input::none;
  if ((polled[1].revents & POLLIN) != 0) signals_.Drain();
  const short input = polled[0].revents;
  if ((input & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Input::ended;
  if (polled[2].revents != 0) return Input::watchedReady;
  if ((input & POLLIN) == 0) return Input::none;
  // Readable with no byte to read is the end of input; bytes that make no key
  // (a stray 8-bit byte) are only read and dropped.
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) return Input::ended;
  return Input::ready;
}

void CursesHost::Beep() {
  // The beep has the console's own pitch, not that of the last tone.
  if (linuxConsole_) putp(kBellReset);
  beep();
}

void CursesHost::StartSound(int hertz, double, int milliseconds) {
  if (hertz <= 0) return;
  if (linuxConsole_) putp(BellSequence(hertz, milliseconds).c_str());
  beep();
}

TimeOfDay CursesHost::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

// A leading "~/" stands for the home directory, as in the shell.
std::string CursesHost::FileSystemName(const std::string& cp437Name) {
  const std::string name = cp437::ToUtf8(cp437Name);
  if (name.rfind("~/", 0) != 0) return name;
  const std::string home = HomeDirectory();
  return home.empty() ? name : home + name.substr(1);
}

std::unique_ptr<PrintJob> CursesHost::StartPrintJob() {
  return StartSpoolerJob();
}

}  // namespace platform
