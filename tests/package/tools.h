// SPDX-License-Identifier: MIT
#pragma once
// What the release tests stand on: commands that must succeed, the tools a
// machine may lack, and text as lines.

#include <string>
#include <vector>

#include "e2e/command.h"

namespace release {

bool Succeeded(const e2e::CommandResult& result);
// Whether `tool` is an executable file in one of PATH's folders.
bool OnPath(const std::string& tool);
// Runs `command` (see e2e::RunCommand) and gives its standard output; a
// command that fails fails the test, with what it said.
std::string RunOrFail(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment = {});
// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// The lines of the manual page's section `name`, between its heading and the next.
std::vector<std::string> Section(const std::vector<std::string>& manual, const std::string& name);

// Lintian's report without the misspellings that are a word cut short, as
// "nam" for "name": the optimiser builds short texts from 4- or 16-byte
// blocks, and a block that ends inside a word reads as that word misspelt.
// Every other line stays, a true misspelling among them.
std::string TagsButCutWords(const std::string& report);

}  // namespace release
