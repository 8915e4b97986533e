// SPDX-License-Identifier: MIT
#include "e2e/styled_rows.h"

#include <sstream>
#include <vector>

namespace e2e {

namespace {

struct Style {
  std::string foreground;
  std::string background;
  std::string attributes;  // bold, reverse and the like, as their SGR numbers

  bool operator==(const Style& other) const {
    return foreground == other.foreground && background == other.background &&
           attributes == other.attributes;
  }
};

struct Cell {
  std::string glyph;
  Style style;
};

std::vector<std::string> Parameters(const std::string& sequence) {
  std::vector<std::string> parameters;
  std::istringstream text(sequence);
  for (std::string parameter; std::getline(text, parameter, ';');) parameters.push_back(parameter);
  // The short reset "ESC[m" has no parameters and means the same as 0.
  if (parameters.empty()) parameters.push_back("0");
  return parameters;
}

// Applies one SGR sequence's parameters ("93;44", "38;5;208") to `style`.
void Apply(const std::string& sequence, Style& style) {
  const std::vector<std::string> parameters = Parameters(sequence);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const int code = parameters[i].empty() ? 0 : std::stoi(parameters[i]);
    if (code == 38 || code == 48) {
      // An indexed or a direct colour takes the parameters that follow.
      const std::size_t count = i + 1 < parameters.size() && parameters[i + 1] == "2" ? 4 : 2;
      // The colour and its arguments become one value: "38;5;208" is kept as "38:5:208". Advancing
      // i past them keeps the 5 from being read as an attribute.
      std::string colour = parameters[i];
      for (std::size_t k = 1; k <= count && i + 1 < parameters.size(); ++k)
        colour += ":" + parameters[++i];
      (code == 38 ? style.foreground : style.background) = colour;
    } else if (code == 0) {
      style = Style{};
    } else if (code == 39) {
      style.foreground.clear();
    } else if (code == 49) {
      style.background.clear();
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
      style.foreground = parameters[i];
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
      style.background = parameters[i];
    } else {
      // Attributes gather in order of arrival until a 0 clears them: 1, then 7, gives "1,7,".
      style.attributes += parameters[i] + ",";
    }
  }
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The row's cells; `style` carries over from row to row, as tmux writes it.
std::vector<Cell> Cells(const std::string& row, Style& style) {
  std::vector<Cell> cells;
  for (std::size_t at = 0; at < row.size();) {
    if (row[at] == '\x1b' && at + 1 < row.size() && row[at + 1] == '[') {
      const std::size_t end = row.find('m', at);
      if (end == std::string::npos) break;
      Apply(row.substr(at + 2, end - at - 2), style);
      at = end + 1;
      continue;
    }
    // The continuation bytes of a UTF-8 character stay with its first byte, so a box-drawing line
    // is one cell.
    std::size_t next = at + 1;
    while (next < row.size() && IsContinuation(row[next])) ++next;
    cells.push_back({row.substr(at, next - at), style});
    at = next;
  }
  return cells;
}

bool IsBlank(const Cell& cell) {
  return cell.glyph == " ";
}

// What is seen of a cell's style after `shown`: a blank shows no foreground,
// unless reversed, so it keeps the one shown before it.
Style SeenStyle(const Cell& cell, const Style& shown) {
  Style seen = cell.style;
  if (IsBlank(cell) && seen.attributes.find("7,") == std::string::npos)
    seen.foreground = shown.foreground;
  return seen;
}

std::string Mark(const Style& style) {
  return "{fg=" + style.foreground + " bg=" + style.background + " " + style.attributes + "}";
}

}  // namespace

Rows StyledRows(const std::string& captured) {
  std::istringstream text(captured);
  Rows rows;
  Style style;
  for (std::string line; std::getline(text, line);) {
    // The whole line is read before its end is trimmed, so a style change among the dropped blanks
    // still reaches the next row.
    std::vector<Cell> cells = Cells(line, style);
    while (!cells.empty() && IsBlank(cells.back())) cells.pop_back();
    std::string row;
    // Starts afresh for each row, so a row that begins coloured has its own mark even if the row
    // above ended in that style.
    Style shown;
    for (const Cell& cell : cells) {
      const Style seen = SeenStyle(cell, shown);
      if (!(seen == shown)) row += Mark(seen);
      shown = seen;
      row += cell.glyph;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace e2e
