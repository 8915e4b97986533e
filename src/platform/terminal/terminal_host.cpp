// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_host.h"

#include <curses.h>
#include <poll.h>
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
#include <string>
#include <utility>

#include "platform/files/system_name.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keyboard.h"
#include "platform/printer/spooler.h"
#include "platform/terminal/key_sequence.h"
#include "platform/terminal/key_stream.h"
#include "platform/terminal/look_pacing.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_display.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPresentInterval = std::chrono::milliseconds(100);
// ncurses waits this long after an Esc for the rest of a key sequence, and so
// does the sequence reader for each byte of what ncurses left to it.
constexpr int kEscapeDelay = 25;

// What ncurses does not set: the keypad numeric (its keypad string makes it
// send application forms, which few terminfo entries describe), and no mouse
// reports (X10, normal, highlight, button, any-event; UTF-8, SGR and urxvt
// coordinates) nor bracketed paste, which another program may have left on.
constexpr std::string_view kProgramModes =
    "\033>"
    "\033[?9l\033[?1000l\033[?1001l\033[?1002l\033[?1003l"
    "\033[?1005l\033[?1006l\033[?1015l"
    "\033[?2004l";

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
  if (cp437::LocaleIsUtf8()) return Glyphs::unicode;
  return linuxConsole ? Glyphs::ascii : Glyphs::lineDrawing;
}

// raw(), not cbreak(): Ctrl+C and Ctrl+S are keys, and Ctrl+Z suspends at a
// step boundary of the program's own, not in the middle of a drawing.
void StartCurses() {
  raw();
  nonl();
  noecho();
  keypad(stdscr, TRUE);
  LeaveTheTableFormsToTheReader();
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelay);
  curs_set(0);
  if (has_colors() && ColourWanted()) start_color();
}

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  // (char*)-1 is tigetstr's answer for a name that is no string capability.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// While the window cannot show the screen no key reaches the program, which
// would act unseen; the key the notice names leaves through the farewell, and
// a break key abandons what the program was doing, as with the window large.
std::optional<HostEvent> Admitted(HostEvent event) {
  if (!TerminalDisplay::TooSmall() || IsBreak(event)) return event;
  const bool leave =
      event.kind == HostEvent::Kind::key && !event.pasted && event.key.size() == 1 &&
      std::toupper(static_cast<unsigned char>(event.key[0])) == TerminalDisplay::kLeaveKey;
  if (leave) return HostEvent{HostEvent::Kind::farewell, {}, 0, {}};
  return std::nullopt;
}

// The mouse key's string, with which ncurses begins a report.
std::string MouseKeySequence() {
  return Capability("kmous");
}

// The terminal's own size for curses; resize_term() rather than resizeterm(),
// which would report the change as one more resize.
void FollowTheWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
}

// Writes all of `bytes`; gives up on a terminal that takes none.
void WriteToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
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
  bool LookDue() override;
  void Beep() override;
  void StartSound(int hertz, double ticks, int milliseconds) override;
  TimeOfDay Now() override;
  std::string FileSystemName(const std::string& cp437Name) override;
  std::unique_ptr<PrintJob> StartPrintJob() override;

 private:
  enum class Input { ready, none, ended, watchedReady };

  struct Read {
    int status;
    wint_t key;
  };

  std::string LeaveFullScreenOutput() const;
  std::optional<HostEvent> SignalEvent();
  bool SuspendedOrContinued();
  bool ReadIntoKeys();
  std::optional<HostEvent> AwaitTerminal(bool held, Deadline deadline, Watched watched);
  Input WaitForInput(Deadline deadline, Watched watched);
  bool Passed(Deadline deadline);
  void Took(Read read);
  void ReadRestOfSequence();
  std::optional<Read> ReadWithin(int milliseconds);
  void NoteWhetherOutputIsGone();
  void SetProgramModes();
  void TakeTerminalBack();
  void Resized();
  void Suspend();
  void Continued();

  SCREEN* terminal_;
  SignalWatch signals_;
  TerminalDisplay display_;
  const bool linuxConsole_;
  bool restored_ = false;
  bool terminalGone_ = false;
  KeyStream keys_{MouseKeySequence(), cp437::LocaleIsUtf8()};
  // From the start: the screen's first picture is the one a wait shows.
  Clock::time_point lastPresent_ = Clock::now();
  LookPacing pacing_;
};

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::Open() {
  termios startModes{};
  tcgetattr(STDIN_FILENO, &startModes);
  // The size is the terminal's own: LINES and COLUMNS left in the
  // environment by another window would win over it, and terminfo's alone
  // is the 80 x 24 of its entry.
  use_env(FALSE);
  use_tioctl(TRUE);
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) return nullptr;
  // A terminal that cannot place its cursor (TERM=dumb) cannot show a page.
  if (Capability("cup").empty()) {
    endwin();
    delscreen(terminal);
    errno = 0;  // the terminal's fault, not the system's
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
  // The first refresh sends what ncurses sets up, its keypad string among it.
  refresh();
  SetProgramModes();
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
  // A terminal without an alternate screen (GNU screen's default) keeps what
  // was shown when the program leaves: the last line comes on a cleared one.
  if (!terminalGone_) {
    erase();
    refresh();
  }
  if (linuxConsole_) putp(kBellReset);
  endwin();
  signals_.Release();
}

void CursesHost::Present(TextScreen& screen, bool waiting) {
  const Clock::time_point now = Clock::now();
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

// After ncurses' own modes, which keypad() sends at once.
void CursesHost::SetProgramModes() {
  keypad(stdscr, TRUE);
  WriteToTerminal(kProgramModes);
}

// After endwin(): the terminal as it is now, its size, all of the screen.
void CursesHost::TakeTerminalBack() {
  FollowTheWindowSize();
  // The first refresh after endwin() restores the program's terminal modes.
  refresh();
  SetProgramModes();
  display_.Resized();
}

// With the environment left out, ncurses' own resize keeps the size it had
// instead of asking the terminal; so the terminal is asked here each time.
void CursesHost::Resized() {
  FollowTheWindowSize();
  display_.Resized();
}

// Gives the terminal to the shell as the way out does, stops, and takes it
// back.
void CursesHost::Suspend() {
  if (linuxConsole_) putp(kBellReset);
  endwin();
  signals_.StopUntilContinued();
  TakeTerminalBack();
}

// Stopped from outside, the program could not give the terminal back; the
// shell took it all the same and set its own modes, so it is taken back as
// after a suspension.
void CursesHost::Continued() {
  endwin();
  TakeTerminalBack();
}

// The signal flags are read at every call, and the terminal asked. While the
// window is too small the program stops at the call, whatever it asks for:
// it waits for the window, a break key, the key that leaves or a signal, so
// that nothing goes by unseen behind the notice.
HostEvent CursesHost::NextEvent(Deadline deadline, Watched watched) {
  for (;;) {
    if (std::optional<HostEvent> signal = SignalEvent()) return *signal;
    if (SuspendedOrContinued()) continue;
    if (std::optional<HostEvent> key = keys_.Next()) {
      if (std::optional<HostEvent> admitted = Admitted(std::move(*key))) return *admitted;
      continue;
    }
    if (terminalGone_) return {HostEvent::Kind::hangUp, {}, 0, {}};
    const bool held = TerminalDisplay::TooSmall();
    if (ReadIntoKeys()) continue;
    if (std::optional<HostEvent> end = AwaitTerminal(held, deadline, watched)) return *end;
  }
}

// A terminating signal, or SIGINT as the break event.
std::optional<HostEvent> CursesHost::SignalEvent() {
  if (int signal = signals_.TerminatingSignal()) {
    return HostEvent{HostEvent::Kind::terminate, {}, signal, {}};
  }
  if (signals_.TakeBreak()) return HostEvent{HostEvent::Kind::breakKey, {}, 0, {}};
  return std::nullopt;
}

// True when the program was suspended or continued, and has the terminal back.
bool CursesHost::SuspendedOrContinued() {
  if (signals_.TakeSuspension() || keys_.TakeSuspension()) {
    Suspend();
    return true;
  }
  if (signals_.TakeContinuation()) {
    Continued();
    return true;
  }
  return false;
}

// One read from the terminal into the key stream; false when nothing was
// there to read. A sequence that a signal left begun is read on first.
bool CursesHost::ReadIntoKeys() {
  if (keys_.InSequence()) {
    ReadRestOfSequence();
    return true;
  }
  wint_t key = 0;
  errno = 0;
  const int status = wget_wch(stdscr, &key);
  if (status != ERR) {
    Took({status, key});
    return true;
  }
  keys_.Quiet(SteadyMilliseconds());
  if (errno == EIO) {
    terminalGone_ = true;
    return true;
  }
  return false;
}

// Waits for input (only for the window while `held`): the watched descriptor
// ready, or nothing once the deadline has passed; none when there is more to
// read, or the terminal has gone. Even a look that must not wait asks poll(),
// since a terminal that has gone shows only there: a read finds no key then,
// as when none is typed.
std::optional<HostEvent> CursesHost::AwaitTerminal(bool held, Deadline deadline, Watched watched) {
  switch (held ? WaitForInput(kNoDeadline, {}) : WaitForInput(deadline, watched)) {
    case Input::watchedReady:
      return HostEvent{HostEvent::Kind::ready, {}, 0, {}};
    case Input::ended:
      terminalGone_ = true;
      break;
    case Input::none:
      if (!held && Passed(deadline)) return HostEvent{};
      break;
    case Input::ready:
      break;
  }
  return std::nullopt;
}

bool CursesHost::Passed(Deadline deadline) {
  return deadline == kAtOnce || SteadyMilliseconds() >= deadline;
}

// A look that is due presents (which may wait for a slow terminal to take
// the picture) and asks the terminal at once after, so that a key pressed
// meanwhile is seen before the program goes on.
bool CursesHost::LookDue() {
  return pacing_.ReadingDue() && pacing_.AskAt(Clock::now());
}

// One read into the key stream, and the rest of a sequence it begins.
void CursesHost::Took(Read read) {
  if (read.status == KEY_CODE_YES && read.key == KEY_RESIZE) {
    Resized();
    return;
  }
  keys_.Take(read.status, read.key, SteadyMilliseconds());
  ReadRestOfSequence();
}

// Each byte of a sequence comes within the escape delay of the one before,
// or the sequence ends there. A terminating signal or a break leaves the
// reading at once, since a string trickled without end would hold them back
// for ever; the sequence stays begun, and the next read goes on with it
// (the delay counted afresh), so that nothing of it is typed.
void CursesHost::ReadRestOfSequence() {
  while (keys_.InSequence() && signals_.TerminatingSignal() == 0 && !signals_.BreakPending()) {
    const std::optional<Read> next = ReadWithin(kEscapeDelay);
    if (!next) {
      keys_.Quiet(SteadyMilliseconds());
      return;
    }
    keys_.Take(next->status, next->key, SteadyMilliseconds());
  }
}

// The next read within `milliseconds`, a resize handled on the way; none for
// a terminal that has gone.
std::optional<CursesHost::Read> CursesHost::ReadWithin(int milliseconds) {
  const Deadline end = SteadyMilliseconds() + milliseconds;
  for (;;) {
    wint_t key = 0;
    const int status = wget_wch(stdscr, &key);
    if (status == KEY_CODE_YES && key == KEY_RESIZE) {
      Resized();
    } else if (status != ERR) {
      return Read{status, key};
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
  return LocalTimeOfDay();
}

std::string CursesHost::FileSystemName(const std::string& cp437Name) {
  return SystemFileName(cp437Name);
}

std::unique_ptr<PrintJob> CursesHost::StartPrintJob() {
  return StartSpoolerJob();
}

}  // namespace platform
