/*
 * Checks the heading and the quoted game lines of a save, and the four-character field that
 * SetNumberField leaves in the shared run state.
 */
#include "generate/saved_file.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "generate/number_field.h"

namespace {

TEST(SavedFile, HeadingInPrintZonesOf14) {
  // Each number has a space on both sides and the second starts at the next zone: 4 characters
  // padded to 14, then 3 more, make 17.
  EXPECT_EQ(generate::HeadingLine(49, 6), " 49" + std::string(12, ' ') + "6 ");
  EXPECT_EQ(generate::HeadingLine(100, 6), " 100" + std::string(11, ' ') + "6 ");
  EXPECT_EQ(generate::HeadingLine(49, 10).size(), 18u);
  EXPECT_EQ(generate::HeadingLine(9, 1).size(), 17u);
}

TEST(SavedFile, GameLineQuotesTheGameAsHeld) {
  const std::string game = "  12   7  33  41   2  49";
  EXPECT_EQ(generate::GameLine(game), '"' + game + '"');
}

TEST(NumberField, RightJustifiedInFourCharacters) {
  struct Case {
    float number;
    const char* field;
  };
  // 1000 is five characters with its leading space, so the field keeps the first four and loses
  // the last digit; -999 just fits.
  for (const Case& c : {Case{7, "   7"}, Case{49, "  49"}, Case{100, " 100"}, Case{0, "   0"},
                        Case{-3, "  -3"}, Case{-999, "-999"}, Case{1000, " 100"}}) {
    generate::SetNumberField(c.number);
    EXPECT_EQ(console::RunState.numberField, c.field) << c.number;
  }
}

}  // namespace
