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

// A number with `decimals` places after the point.
std::string Fixed(double value, int decimals);
std::string Verdict(bool met);

// The machine the figures were measured on and its load averages, one line.
std::string MachineDescription();

}  // namespace bench
