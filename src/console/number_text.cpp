#include "console/number_text.h"

#include <cmath>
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

std::string Digits(double magnitude, NumberStyle style) {
  char text[64];
  if (magnitude == std::floor(magnitude) && magnitude < style.wholeLimit) {
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    return text;
  }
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
  std::string text(1, value < 0 ? '-' : ' ');
  text += Digits(std::fabs(value), style);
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
