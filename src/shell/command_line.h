#pragma once
// The command line, read before the terminal is touched: help, the version,
// or a word Tirvo does not know.

#include <string>
#include <vector>

namespace shell {

struct CommandLineAnswer {
  bool run = true;     // start the program; otherwise print and leave
  std::string output;  // for standard output
  std::string errors;  // for standard error
  int status = 0;
};

// `arguments` are those after the program's name.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments);

}  // namespace shell
