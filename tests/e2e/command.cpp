// SPDX-License-Identifier: MIT
#include "e2e/command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

// Runs a command as a child process and returns its output, errors, wait status and peak memory.
// RunCommand builds the argument and environment arrays, spawns the child with its standard
// streams redirected, then drains both pipes before reaping it. That order matters: a child
// blocked on a full pipe would never exit, so waiting first could hang.
extern char** environ;

namespace e2e {

namespace {

// Overrides come first, then each inherited variable they don't name. Comparing up to and
// including "=" means an override "TERM=dumb" drops the inherited TERM but keeps TERMINFO. TMUX is
// dropped only from the inherited ones.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> result = overrides;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string variable = *entry;
    std::string name = variable.substr(0, variable.find('='));
    bool overridden = name == "TMUX";  // never talk to a tmux the tests run in
    for (const std::string& o : overrides)
      overridden |= o.compare(0, name.size() + 1, name + "=") == 0;
    if (!overridden) result.push_back(variable);
  }
  return result;
}

// The pointers borrow from `texts`, which must outlive them unchanged; the closing null ends the
// array for exec.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes to their ends, whichever the command writes first.
void ReadAll(int outputPipe, int errorPipe, CommandResult& result) {
  std::array<pollfd, 2> pipes{{{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}}};
  std::array<std::string*, 2> targets{&result.output, &result.errors};
  int open = 2;
  while (open > 0) {
    if (poll(pipes.data(), pipes.size(), -1) < 0) continue;
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      // poll() skips negative descriptors and clears their revents, so a finished pipe stays
      // quiet. A hang-up counts as ready too: read() then returns what is left, and finally 0.
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      std::array<char, 4096> buffer;
      ssize_t got = read(pipes[i].fd, buffer.data(), buffer.size());
      if (got > 0) {
        targets[i]->append(buffer.data(), static_cast<std::size_t>(got));
      } else {
        close(pipes[i].fd);
        pipes[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const std::string& input) {
  int output[2];
  int errors[2];
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);

  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = Environment(environment);
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environmentTexts);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must go before ReadAll, or the pipes would never reach their end.
  close(output[1]);
  close(errors[1]);

  CommandResult result;
  // posix_spawnp returns the error number itself; waitStatus stays -1, which ExitStatusOf also
  // turns into -1.
  if (spawned != 0) {
    close(output[0]);
    close(errors[0]);
    result.errors = std::string("cannot run ") + arguments[0] + ": " + std::strerror(spawned);
    return result;
  }
  ReadAll(output[0], errors[0], result);
  rusage usage{};
  while (wait4(pid, &result.waitStatus, 0, &usage) < 0 && errno == EINTR) {
  }
  // Linux gives ru_maxrss in KiB, and wait4 reports it for this child.
  result.peakKib = usage.ru_maxrss;
  return result;
}

int ExitStatusOf(const CommandResult& result) {
  return WIFEXITED(result.waitStatus) ? WEXITSTATUS(result.waitStatus) : -1;
}

}  // namespace e2e
