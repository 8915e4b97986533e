#include "platform/line_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ParseNumber, AcceptedForms) {
  struct Case {
    std::string text;
    float value;
  };
  for (const Case& c : {Case{"", 0}, Case{"   ", 0}, Case{"49", 49}, Case{" -3 ", -3},
                        Case{"+7", 7}, Case{"2.5", 2.5F}, Case{".5", 0.5F}, Case{"7.", 7},
                        Case{"1e3", 1000}, Case{"1D2", 100}, Case{"-1.5E-1", -0.15F},
                        Case{"007", 7}, Case{"3.4e38", 3.4e38F}}) {
    const auto value = platform::ParseNumber(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RefusedForms) {
  for (const char* text : {"x", "-", "+", ".", "1 2", "12a", "1e", "1e+", "--1", "1..2", "4e38",
                           "-1e39", "1e999", "0x10", "inf", "nan", "\t1"}) {
    EXPECT_FALSE(platform::ParseNumber(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
