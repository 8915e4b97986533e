// SPDX-License-Identifier: MIT
#include "e2e/line_drawn_rows.h"

#include <map>
#include <sstream>

namespace e2e {

namespace {

constexpr char kShiftOut = '\x0e';
constexpr char kShiftIn = '\x0f';

// The line glyphs of the set, by the character that selects them.
const std::map<char, std::string> kLines{
    {'j', "┘"}, {'k', "┐"}, {'l', "┌"}, {'m', "└"}, {'n', "┼"}, {'q', "─"},
    {'t', "├"}, {'u', "┤"}, {'v', "┴"}, {'w', "┬"}, {'x', "│"},
};

std::string Drawn(char c) {
  auto line = kLines.find(c);
  return line == kLines.end() ? "(set " + std::string(1, c) + ")" : line->second;
}

}  // namespace

Rows LineDrawnRows(const std::string& captured) {
  std::istringstream text(captured);
  Rows rows;
  bool inSet = false;  // carries over from row to row, as tmux writes it
  for (std::string line; std::getline(text, line);) {
    std::string row;
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char c = line[at];
      if (c == '\x1b' && at + 1 < line.size() && line[at + 1] == '[') {
        at = line.find('m', at);
        if (at == std::string::npos) break;
      } else if (c == kShiftOut || c == kShiftIn) {
        inSet = c == kShiftOut;
      } else {
        row += inSet && c != ' ' ? Drawn(c) : std::string(1, c);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace e2e
