// SPDX-License-Identifier: MIT
#include "report_table.h"

#include <sched.h>
#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace bench {

namespace {

// Display width of UTF-8 text: one column per character.
std::size_t Width(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "≤ 1.20" has 8 bytes but 6
  // characters, because "≤" takes three bytes.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Takes the text after the colon and its space on the first "model name" line; the fallback serves
// kernels that list no such line.
std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown CPU";
}

}  // namespace

void PrintTable(const std::vector<TableRow>& rows) {
  using Cells = std::array<std::string, 6>;
  std::vector<Cells> lines{{"Measure", "Tirvo", "Reference", "Ratio", "Goal", "Result"}};
  for (const TableRow& row : rows) {
    lines.push_back({row.measure, row.tirvo, row.reference, row.ratio, row.goal, row.result});
  }
  std::array<std::size_t, 6> widths{};
  // The heading is among the lines, so a column is never narrower than its title.
  for (const Cells& line : lines) {
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  }
  auto print = [&widths](const Cells& line) {
    std::string text = "|";
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // Padded by display width, not by size(), or cells with "≤" or "×" would come out too short.
      text += " " + line[i] + std::string(widths[i] - Width(line[i]), ' ') + " |";
    }
    std::cout << text << "\n";
  };
  print(lines.front());
  Cells rule;
  for (std::size_t i = 0; i < widths.size(); ++i) rule[i] = std::string(widths[i], '-');
  // Going through the same printer gives the dashes the column widths and bars that Markdown
  // expects under a heading.
  print(rule);
  for (std::size_t i = 1; i < lines.size(); ++i) print(lines[i]);
}

// The verdict uses the unrounded ratio: 1.204 against a goal of 1.20 prints as 1.20 and is still
// MISSED.
TableRow Compared(const std::string& measure, const Comparison& c, int decimals,
                  const std::string& unit, double goal) {
  return {measure,
          Fixed(c.tirvo, decimals) + unit,
          Fixed(c.reference, decimals) + unit,
          Fixed(c.Ratio(), 2),
          "≤ " + Fixed(goal, 2) + " × reference",
          Verdict(c.Ratio() <= goal)};
}

TableRow Alone(const std::string& measure, const std::string& value) {
  return {measure, value, "", "", "", ""};
}

// Text beyond 63 characters is cut, since snprintf keeps to the buffer and ends it with a null.
std::string Fixed(double value, int decimals) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

std::string Verdict(bool met) {
  return met ? "met" : "MISSED";
}

std::string MachineDescription() {
  utsname system{};
  uname(&system);
  cpu_set_t usable;
  CPU_ZERO(&usable);
  // Counts the processors this process may run on, not those installed: pinned to two, it reports
  // "nproc 2".
  sched_getaffinity(0, sizeof usable, &usable);
  std::array<double, 3> load{};
  getloadavg(load.data(), static_cast<int>(load.size()));
  return "nproc " + std::to_string(CPU_COUNT(&usable)) + ", " + CpuModel() + ", Linux " +
         system.release + ", load average " + Fixed(load[0], 2) + " " + Fixed(load[1], 2) + " " +
         Fixed(load[2], 2);
}

void Progress(const std::string& text) {
  // endl flushes, so the word appears before the long measurement it announces, and standard
  // output carries the table alone.
  std::cerr << "bench: " << text << std::endl;
}

}  // namespace bench
