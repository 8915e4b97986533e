// SPDX-License-Identifier: MIT
#pragma once
// Runs a command without a shell and collects what it wrote.

#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
  int waitStatus = -1;  // as waitpid() reports it
  std::string output;
  std::string errors;
  long peakKib = 0;  // the command's peak resident memory
};

// Runs `arguments` (found on PATH) with standard input from `input`, in an
// environment of the test's own plus `environment` ("NAME=value").
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {},
                         const std::string& input = "/dev/null");

// The status the command exited with; -1 when a signal ended it.
int ExitStatusOf(const CommandResult& result);

}  // namespace e2e
