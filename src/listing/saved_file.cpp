// SPDX-License-Identifier: MIT
#include "listing/saved_file.h"

#include <algorithm>

#include "console/console.h"
#include "console/number_text.h"

namespace listing {

namespace {
constexpr std::size_t kPrintZone = 14;
}

std::string HeadingLine(float highest, float pickCount) {
  std::string line = console::NumberText(highest) + " ";
  // The added 1 makes the padding reach past the text: 4 / 14 + 1 gives one zone, 14 characters.
  line.resize((line.size() / kPrintZone + 1) * kPrintZone, ' ');
  return line + console::NumberText(pickCount) + " ";
}

std::string GameLine(const std::string& game) {
  return '"' + game + '"';
}

namespace {

// The next blank-separated word from `at` on, as a number.
float NextNumber(std::string_view line, std::size_t& at) {
  // With only blanks left, npos becomes the line's size, which substr accepts as a start; the word
  // is then empty.
  const std::size_t start = std::min(line.find_first_not_of(' ', at), line.size());
  at = std::min(line.find(' ', start), line.size());
  return console::ParseNumber(line.substr(start, at - start)).value_or(0.0F);
}

}  // namespace

Heading ReadHeadingLine(std::string_view line) {
  std::size_t at = 0;
  Heading heading;
  // These two reads must stay in this order, since each moves `at` past the word it took.
  heading.highest = NextNumber(line, at);
  heading.pickCount = NextNumber(line, at);
  return heading;
}

}  // namespace listing
