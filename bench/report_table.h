// SPDX-License-Identifier: MIT
#pragma once
// The benchmark's one table, in Markdown, so that it can go into the README.

#include <string>
#include <vector>

namespace bench {

struct TableRow {
  std::string measure;
  std::string tirvo;
  std::string reference;
  std::string ratio;
  std::string goal;
  std::string result;
};

void PrintTable(const std::vector<TableRow>& rows);

// Tirvo's figure against the reference's.
struct Comparison {
  double tirvo;
  double reference;
  double Ratio() const { return tirvo / reference; }
};
// A row of the two figures and their ratio, met when at most `goal`.
TableRow Compared(const std::string& measure, const Comparison& c, int decimals,
                  const std::string& unit, double goal);
// A row of Tirvo's figure alone.
TableRow Alone(const std::string& measure, const std::string& value);

// A number with `decimals` places after the point.
std::string Fixed(double value, int decimals);
std::string Verdict(bool met);

// The machine the figures were measured on and its load averages, one line.
std::string MachineDescription();

// A word on the benchmark's progress, on the standard error.
void Progress(const std::string& text);

}  // namespace bench
