// SPDX-License-Identifier: MIT
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "e2e/command.h"
#include "e2e/line_drawn_rows.h"
#include "e2e/styled_rows.h"
#include "support/file_bytes.h"

namespace e2e {

namespace {

// Drives Tirvo in a tmux server of its own and reads back what the window shows. A start replaces
// the process in the window's pane, usually with the script of WrapperScript, which leaves pid,
// terminal modes and exit status as files in the session's directory for the methods here to read.
// Everything asked of tmux goes through Tmux(), which throws on failure. Tirvo runs on its own
// meanwhile, so callers wait by polling: WaitUntil repeats a condition, and the other waits are
// built on it. A start must come before anything that needs Tirvo's pid or status.
constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr int kIdleSamples = 3;
// Stops before the number, so that one search finds the report of any status.
constexpr const char* kExitReport = "[tirvo left with status ";

// Makes one shell word of any text. An apostrophe closes the quotes, stands escaped and opens them
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Starts Tirvo so that its pid, its exit status and the terminal's modes
// after it are left in files (the status file last, so its presence means
// everything is written), then gives the window a shell prompt, as after any
// program. Tirvo's own variables are assignments before a shell found by its
// full name, since they may change PATH.
std::string WrapperScript(const std::string& directory, const std::vector<std::string>& environment,
                          const std::vector<std::string>& arguments = {},
                          const std::string& limit = "", const std::string& launcher = "") {
  // These words follow the program's path after sh -c '...', so the path is $0 and they are "$@".
  // The exec there keeps the shell's process, which makes the $$ written before it Tirvo's pid.
  std::string words;
  for (const std::string& argument : arguments) words.append(" ").append(Quoted(argument));
  std::string assignments;
  for (const std::string& variable : environment) {
    const std::size_t equals = variable.find('=');
    // Split at the first '=', so a value may contain more of them. Only the value is quoted: with
    // a quoted name the shell would take the word for a command.
    assignments += variable.substr(0, equals) + "=" + Quoted(variable.substr(equals + 1)) + " ";
  }
  // The wrapper outlives a closed terminal (a caught signal is the default
  // again in Tirvo), so that it can still record how Tirvo left.
  return "export TERM=xterm-256color LC_ALL=C.UTF-8\n"
         "ulimit -c 0\n"
         "trap : HUP\n"
         "cd " +
         Quoted(directory) + "\n" + assignments + "/bin/sh -c 'echo $$ > tirvo.pid && " + limit +
         (limit.empty() ? "" : " && ") + "exec " + launcher + "\"$0\" \"$@\"' " +
         Quoted(TIRVO_BINARY) + words +
         "\n"
         "status=$?\n"
         "stty -a > stty.txt\n"
         "echo \"" +
         std::string(kExitReport) +
         "$status]\"\n"
         "echo $status > status.new && mv status.new status\n"
         "exec sh\n";
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool TmuxIsInstalled() {
  // Searched once per process; a later change of PATH is not noticed.
  static const bool installed = [] {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    for (std::string folder; std::getline(folders, folder, ':');) {
      if (!folder.empty() && access((folder + "/tmux").c_str(), X_OK) == 0) return true;
    }
    return false;
  }();
  return installed;
}

// directory_ is read from temporary_, which must therefore be declared before it. The directory's
// own name serves as socket name, so sessions in directories of different names have different
// servers.
TmuxSession::TmuxSession() : temporary_("tirvo-e2e"), directory_(temporary_.Path().string()) {
  socket_ = std::filesystem::path(directory_).filename().string();
  // The test skips itself in its body; nothing is started for it.
  if (!TmuxIsInstalled()) return;
  // A placeholder keeps the window open until the options are set.
  Tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "e2e", "cat"});
  Tmux({"set-option", "-g", "status", "off"});
  // Keeps the pane and its last screen readable after its command has ended.
  Tmux({"set-option", "-g", "remain-on-exit", "on"});
  // Every bell leaves a line in a file: tmux before 3.2 flags a bell only in
  // a window that is not the current one, but runs the hook for any.
  Tmux({"set-hook", "-g", "alert-bell", "run-shell 'echo >> " + BellFile() + "'"});
}

std::string TmuxSession::BellFile() const {
  return directory_ + "/bells";
}

// The file is not removed here, so after one bell each later call returns true at once. It tells
// whether a bell rang, not how many.
bool TmuxSession::BellRang(std::chrono::milliseconds patience) {
  return WaitUntil([&] { return std::filesystem::exists(BellFile()); }, patience);
}

TmuxSession::~TmuxSession() {
  if (TmuxIsInstalled()) Tmux({"kill-server"});
}

void TmuxSession::StartTirvo(const std::vector<std::string>& environment,
                             const std::vector<std::string>& arguments) {
  // The unnamed stream is closed at the end of this statement, so the script is complete before
  // tmux runs it.
  std::ofstream(directory_ + "/run.sh") << WrapperScript(directory_, environment, arguments);
  Tmux({"respawn-pane", "-k", "-t", "e2e", "sh " + Quoted(directory_ + "/run.sh")});
}

// The limit is a shell command run just before the exec, so it binds Tirvo and not the wrapper. It
// lands inside single quotes and must contain none.
void TmuxSession::StartTirvoWith(const std::string& limit, bool ownSession) {
  std::ofstream(directory_ + "/run.sh")
      << WrapperScript(directory_, {}, {}, limit, ownSession ? "setsid " : "");
  Tmux({"respawn-pane", "-k", "-t", "e2e", "sh " + Quoted(directory_ + "/run.sh")});
}

// The launcher goes in unquoted, so it may bring arguments of its own; Tirvo's path follows as its
// last words.
void TmuxSession::StartTirvoThrough(const std::string& launcher) {
  std::ofstream(directory_ + "/run.sh") << WrapperScript(directory_, {}, {}, "", launcher + " ");
  Tmux({"respawn-pane", "-k", "-t", "e2e", "sh " + Quoted(directory_ + "/run.sh")});
}

// There is no wrapper here: tirvo.pid is written, but no status and no stty.txt, so waiting for an
// exit status ends in nullopt.
void TmuxSession::StartTirvoUnderAnInteractiveShell() {
  Tmux({"respawn-pane", "-k", "-t", "e2e", "-c", directory_,
        "env TERM=xterm-256color LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"});
  Tmux({"send-keys", "-t", "e2e", "-l",
        "/bin/sh -c 'echo $$ > tirvo.pid && exec \"$0\"' " + Quoted(TIRVO_BINARY)});
  // Sent apart, since after -l the word would be typed as five letters.
  Tmux({"send-keys", "-t", "e2e", "Enter"});
}

void TmuxSession::SetOption(const std::string& option, const std::string& value) {
  Tmux({"set-option", "-w", "-t", "e2e", option, value});
}

// tmux reads these words itself: "Enter" and "C-c" are keys, and {"-H", "ff"} sends the byte 0xFF.
void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"send-keys", "-t", "e2e"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::Press(const testing_support::Keys& keys) {
  for (const testing_support::KeyPress& key : keys) {
    if (const auto* named = std::get_if<testing_support::NamedKey>(&key)) {
      SendKeys({testing_support::TmuxName(*named)});
    } else if (!std::get<std::string>(key).empty()) {
      // -l: the text as it is, never read as key names.
      Tmux({"send-keys", "-t", "e2e", "-l", std::get<std::string>(key)});
    }
  }
}

void TmuxSession::Paste(const std::string& text) {
  Tmux({"set-buffer", "-b", "e2e", "--", text});
  Tmux({"paste-buffer", "-p", "-b", "e2e", "-t", "e2e"});
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Takes the only pane away, so the screen cannot be read afterwards; WaitForRecordedExitStatus
// still works, as it needs only the file.
void TmuxSession::CloseTerminal() {
  Tmux({"kill-pane", "-t", "e2e"});
}

Rows TmuxSession::Screen() {
  std::istringstream text(Tmux({"capture-pane", "-p", "-N", "-t", "e2e"}));
  Rows rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

Rows TmuxSession::StyledScreen() {
  return StyledRows(Tmux({"capture-pane", "-p", "-N", "-e", "-t", "e2e"}));
}

Rows TmuxSession::LineDrawnScreen() {
  return LineDrawnRows(Tmux({"capture-pane", "-p", "-N", "-e", "-t", "e2e"}));
}

std::string TmuxSession::PaneFormat(const std::string& format) {
  return Trimmed(Tmux({"display-message", "-p", "-t", "e2e", format}));
}

bool TmuxSession::WaitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Tested before the clock, so a condition is tried at least once, and once more after the last
    // sleep.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForText(const std::string& text) {
  return WaitUntil([&] {
    for (const std::string& row : Screen()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  });
}

bool TmuxSession::WaitUntilIdle() {
  Rows last;
  int samples = 0;
  return WaitUntil([&] {
    Rows now = Screen();
    // The first screen is compared with no rows and counts 0, so an unchanging screen needs four
    // samples, about 60 ms. Any change, unread input or a Tirvo not asleep starts the count again.
    samples = TirvoSleepsWithNoInputPending() && now == last ? samples + 1 : 0;
    last = now;
    return samples >= kIdleSamples;
  });
}

// The input first: once it is all read, a Tirvo asleep is asleep after
// reading it.
bool TmuxSession::TirvoSleepsWithNoInputPending() {
  // A failed query gives -1, which also counts as not idle.
  if (InputPending() != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(TirvoPid()) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  return state == "S";
}

int TmuxSession::InputPending() {
  const int tty =
      open(PaneFormat("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty < 0) return -1;
  int pending = -1;
  if (ioctl(tty, FIONREAD, &pending) != 0) pending = -1;
  close(tty);
  return pending;
}

// Output stays held until a call with false. Failure throws, as a test would otherwise go on
// without the condition it relies on.
void TmuxSession::HoldOutput(bool held) {
  const int tty =
      open(PaneFormat("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty < 0) throw std::runtime_error("the window's terminal cannot be opened");
  const int done = tcflow(tty, held ? TCOOFF : TCOON);
  close(tty);
  if (done != 0) throw std::runtime_error("the window's terminal does not hold its output");
}

int TmuxSession::TirvoPid() {
  std::string pid;
  WaitUntil([&] {
    pid = Trimmed(ReadFile("tirvo.pid"));
    // The shell creates the file before it writes the number, so an empty file means waiting on.
    return !pid.empty();
  });
  if (pid.empty()) throw std::runtime_error("Tirvo did not start");
  return std::stoi(pid);
}

std::optional<int> TmuxSession::WaitForExitStatus() {
  std::optional<int> status = WaitForRecordedExitStatus();
  // The status file can be there before tmux has drawn the report; waiting for both lets callers
  // read the final screen.
  if (!status || !WaitForText(kExitReport)) return std::nullopt;
  return status;
}

std::optional<int> TmuxSession::WaitForRecordedExitStatus() {
  std::string status;
  WaitUntil([&] {
    status = Trimmed(ReadFile("status"));
    return !status.empty();
  });
  if (status.empty()) return std::nullopt;
  return std::stoi(status);
}

std::string TmuxSession::LastLineLeftInTheShell() {
  Rows rows = Screen();
  // Starts at the second row because the answer is the row above the report.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].rfind(kExitReport, 0) == 0) return Trimmed(rows[i - 1]);
  }
  return "(no exit report on the screen)";
}

std::string TmuxSession::TerminalModesAfterExit() {
  return ReadFile("stty.txt");
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null", "-u"});
  CommandResult result = RunCommand(arguments, {"LC_ALL=C.UTF-8", "TERM=xterm-256color"});
  // Six words were put in front, so arguments[6] is the tmux command. A failing kill-server is
  // accepted: the server may be gone already, and the destructor must not throw.
  if (result.waitStatus != 0 && arguments[6] != "kill-server") {
    throw std::runtime_error("tmux " + arguments[6] + " failed: " + result.errors);
  }
  return result.output;
}

std::string TmuxSession::ReadFile(const std::string& name) const {
  return testing_support::ReadFileBytes(directory_ + "/" + name);
}

// Columns count from 1, and each code point is taken as one column. In "║ab", column 2 is "a", at
// byte 3. Past the row's end the result is shorter or empty.
std::string Columns(const std::string& row, int first, int count) {
  std::size_t begin = 0;
  int column = 1;
  auto next = [&row](std::size_t at) {
    do ++at;
    while (at < row.size() && IsContinuationByte(row[at]));
    return at;
  };
  for (; column < first && begin < row.size(); ++column) begin = next(begin);
  std::size_t end = begin;
  for (int taken = 0; taken < count && end < row.size(); ++taken) end = next(end);
  return row.substr(begin, end - begin);
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \n");
  // Blank text leaves here, since substr would throw on npos. For " 42\n" begin is 1 and the last
  // kept index 2, giving "42".
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \n") - begin + 1);
}

}  // namespace e2e
