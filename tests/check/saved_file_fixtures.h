// SPDX-License-Identifier: MIT
#pragma once
// Saved files made by hand for the view and check tests, and the lines the
// listings make of them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "listing/saved_file.h"

namespace check_testing {

// The game 12, 7, 33, 41, 2, 49 as the generator holds it.
inline const std::string kReferenceGame = "  12   7  33  41   2  49";

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes of a file as the program saves one.
inline std::string SavedFile(float highest, float pickCount,
                             const std::vector<std::string>& games) {
  std::string bytes = listing::HeadingLine(highest, pickCount) + "\r\n";
  for (const std::string& game : games) bytes += listing::GameLine(game) + "\r\n";
  return bytes;
}

// A screen row that holds `text` from column 1 and blanks after it.
inline std::string RowOf(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// A game as the listings centre it: at most two leading blanks dropped.
inline std::string Centred(std::string game) {
  for (int i = 0; i < 2 && !game.empty() && game.front() == ' '; ++i) game.erase(0, 1);
  return console::CentreText(game);
}

inline std::string ListingHeading(const std::string& pick, const std::string& highest) {
  return console::CentreText(" Pick " + pick + " of " + highest);
}

// A printer job's lines, without their CR LF.
inline std::vector<std::string> JobLines(const std::string& job) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < job.size();) {
    const std::size_t end = job.find("\r\n", at);
    lines.push_back(job.substr(at, end - at));
    at = end == std::string::npos ? job.size() : end + 2;
  }
  return lines;
}

}  // namespace check_testing
