// SPDX-License-Identifier: MIT
#include "console/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace console {

namespace {

// How a value of one width is written: digits up to `wholeLimit`, then
// `significant` digits with the exponent letter.
struct NumberStyle {
  double wholeLimit;
  int significant;
  char exponentLetter;
};

constexpr NumberStyle kSingle{1e7, 7, 'E'};
constexpr NumberStyle kDouble{1e16, 16, 'D'};

std::string StripZeros(std::string digits) {
  if (digits.find('.') == std::string::npos) return digits;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

// A magnitude that is not a whole number below the style's limit.
std::string Digits(double magnitude, NumberStyle style) {
  char text[64];
  // Rounded to the significant digits first: the rounding decides the form.
  std::snprintf(text, sizeof text, "%.*e", style.significant - 1, magnitude);
  const std::string rounded = text;
  const std::size_t e = rounded.find('e');
  const int exponent = std::atoi(rounded.c_str() + e + 1);
  if (exponent >= -4 && exponent < style.significant) {
    std::snprintf(text, sizeof text, "%.*f", style.significant - 1 - exponent, magnitude);
    return StripZeros(text);
  }
  std::snprintf(text, sizeof text, "%c%c%02d", style.exponentLetter, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return StripZeros(rounded.substr(0, e)) + text;
}

std::string Format(double value, NumberStyle style) {
  const char sign = value < 0 ? '-' : ' ';
  const double magnitude = std::fabs(value);
  if (magnitude == std::floor(magnitude) && magnitude < style.wholeLimit) {
    // Every whole number below either limit is exact in 64 bits: its digits
    // are those "%.0f" would write.
    std::array<char, 24> text{sign};
    char* end = std::to_chars(text.data() + 1, text.data() + text.size(),
                              static_cast<std::uint64_t>(magnitude))
                    .ptr;
    return std::string(text.data(), end);
  }
  std::string text(1, sign);
  text += Digits(magnitude, style);
  return text;
}

}  // namespace

std::string NumberText(float value) {
  return Format(static_cast<double>(value), kSingle);
}

std::string NumberText(double value) {
  return Format(value, kDouble);
}

}  // namespace console
