// SPDX-License-Identifier: MIT
#include "generate/number_field.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace {

TEST(NumberField, RightJustifiedInFourCharacters) {
  struct Case {
    float number;
    const char* field;
  };
  // A value too wide for the field loses its end: 1000 is expected as " 100", the same text as
  // 100, while -999 just fits.
  for (const Case& c : {Case{7, "   7"}, Case{49, "  49"}, Case{100, " 100"}, Case{0, "   0"},
                        Case{-3, "  -3"}, Case{-999, "-999"}, Case{1000, " 100"}}) {
    generate::SetNumberField(c.number);
    EXPECT_EQ(console::RunState.numberField, c.field) << c.number;
  }
}

}  // namespace
