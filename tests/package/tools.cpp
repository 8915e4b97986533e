// SPDX-License-Identifier: MIT
#include "package/tools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace release {

bool Succeeded(const e2e::CommandResult& result) {
  return e2e::ExitStatusOf(result) == 0;
}

// An unset PATH becomes empty text, so the loop does not run and the answer is false. Empty
// entries are passed over, though a shell would take them for the current folder.
bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string RunOrFail(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment) {
  const e2e::CommandResult result = e2e::RunCommand(command, environment);
  if (!Succeeded(result)) {
    std::string words;
    for (const std::string& word : command) words += " " + word;
    // ADD_FAILURE does not stop the test: the caller goes on with whatever output there was,
    // perhaps none, and checks it before using it.
    ADD_FAILURE() << "failed (wait status " << result.waitStatus << "):" << words << "\n"
                  << result.output << result.errors;
  }
  return result.output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A last line without a line feed still counts, and a final line feed adds no empty line: "a\nb"
  // and "a\nb\n" both give two lines.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Section(const std::vector<std::string>& manual, const std::string& name) {
  auto begin = std::find(manual.begin(), manual.end(), ".SH " + name);
  if (begin == manual.end())
    begin = std::find(manual.begin(), manual.end(), ".SH \"" + name + "\"");
  EXPECT_NE(begin, manual.end()) << "no section " << name;
  // EXPECT_NE lets the function go on, so this return keeps begin + 1 from stepping past the end.
  if (begin == manual.end()) return {};
  // The last section has no heading after it and runs to the end of the page.
  const auto end = std::find_if(begin + 1, manual.end(),
                                [](const std::string& line) { return line.rfind(".SH ", 0) == 0; });
  return {begin + 1, end};
}

std::string TagsButCutWords(const std::string& report) {
  std::string kept;
  for (const std::string& line : Lines(report)) {
    std::istringstream words(line);
    std::string level, package, tag, written, meant;
    words >> level >> package >> tag >> written >> meant;
    // "nam" for "name" is dropped, as 4 letters are more than 3 and begin with them; "nmae" for
    // "name" stays. A line with too few words leaves `meant` empty and stays too.
    const bool cut = tag == "spelling-error-in-binary" && meant.size() > written.size() &&
                     meant.starts_with(written);
    if (!cut) kept += line + "\n";
  }
  return kept;
}

}  // namespace release
