// SPDX-License-Identifier: MIT
#include "platform/pc/cp437.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>

namespace platform::cp437 {
namespace {

// Checks the code page 437 tables in both directions: single codes against their Unicode and ASCII
// forms, then properties over the whole range of codes, then whole strings. GlyphCase carries one
// row of the parameterised table, and PrintTo shows it readably when a case fails. The loops count
// in an unsigned rather than a byte, which could not reach 256 to end them.
struct GlyphCase {
  std::uint8_t code;
  char32_t unicode;
  char ascii;
};

void PrintTo(const GlyphCase& c, std::ostream* out) {
  *out << "code " << static_cast<unsigned>(c.code) << " U+" << std::hex
       << static_cast<unsigned>(c.unicode) << " '" << c.ascii << "'";
}

class Cp437Glyph : public testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Glyph, DrawsAsUnicodeAndAscii) {
  const GlyphCase& c = GetParam();
  EXPECT_EQ(ToUnicode(c.code), c.unicode);
  EXPECT_EQ(AsciiFallback(c.code), c.ascii);
}

INSTANTIATE_TEST_SUITE_P(Codes, Cp437Glyph,
                         testing::Values(GlyphCase{0, U' ', ' '},          // a blank
                                         GlyphCase{1, U'\u263A', 'o'},     // ☺
                                         GlyphCase{27, U'\u2190', '<'},    // ←
                                         GlyphCase{65, U'A', 'A'},         //
                                         GlyphCase{127, U'\u2302', '^'},   // ⌂
                                         GlyphCase{130, U'\u00E9', 'e'},   // é
                                         GlyphCase{186, U'\u2551', '|'},   // ║
                                         GlyphCase{201, U'\u2554', '+'},   // ╔
                                         GlyphCase{205, U'\u2550', '-'},   // ═
                                         GlyphCase{249, U'\u2219', '.'},   // ∙
                                         GlyphCase{250, U'\u00B7', '.'},   // ·
                                         GlyphCase{255, U'\u00A0', ' '}),  // no-break space
                         [](const testing::TestParamInfo<GlyphCase>& param) {
                           return "Code" + std::to_string(param.param.code);
                         });

TEST(Cp437, EveryCodeButZeroHasItsOwnGlyphAndComesBackFromIt) {
  // Code 0 is left out because it draws as a space, as code 32 does, and a space can come back as
  // only one of them. The set catches two codes sharing a glyph, since insert then reports false.
  std::set<char32_t> glyphs;
  for (unsigned code = 1; code < 256; ++code) {
    char32_t glyph = ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyphs.insert(glyph).second) << "code " << code;
    EXPECT_EQ(FromUnicode(glyph), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
        << "code " << code;
  }
}

TEST(Cp437, FallbacksArePrintableAscii) {
  for (unsigned code = 0; code < 256; ++code) {
    char ascii = AsciiFallback(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(ascii))) << "code " << code;
  }
}

TEST(Cp437, ControlCharactersTypedAreTheirOwnCodes) {
  // Code 27 is thus reached two ways: from its glyph U+2190 and from the control character U+001B
  // itself.
  EXPECT_EQ(FromUnicode(U'\t'), std::optional<std::uint8_t>(9));
  EXPECT_EQ(FromUnicode(U'\x1b'), std::optional<std::uint8_t>(27));
}

TEST(Cp437, CharactersOutsideTheCodePageAreDropped) {
  for (char32_t unmapped : {U'\u20AC' /* € */, U'\u00E3' /* ã */, U'\u4E2D', U'\U0001F600'}) {
    EXPECT_EQ(FromUnicode(unmapped), std::nullopt) << static_cast<unsigned>(unmapped);
  }
}

TEST(Cp437, TextsConvertGlyphByGlyph) {
  // The seven bytes give seven glyphs: C9, CD and BB are box drawing, 01 is the face and 82 the
  // accented e. The space also ends the escape \xBB, which would otherwise take the A as another
  // hex digit.
  const std::string text = "\xC9\xCD\xBB A\x01\x82";
  EXPECT_EQ(ToUtf8(text), "\u2554\u2550\u2557 A\u263A\u00E9");
  EXPECT_EQ(ToAscii(text), "+-+ Aoe");
  EXPECT_EQ(ToUtf8("TIRVO.DTA"), "TIRVO.DTA");
}

}  // namespace
}  // namespace platform::cp437
