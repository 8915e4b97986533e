// SPDX-License-Identifier: MIT
#pragma once
// Code page 437, the PC character set all program text is written in, and its
// Unicode glyphs: the only place where the two meet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The box-drawing codes the program's frames are made of.
namespace box {
inline constexpr char kDoubleHorizontal = '\xCD';
inline constexpr char kDoubleVertical = '\xBA';
inline constexpr char kDoubleDownRight = '\xC9';
inline constexpr char kDoubleDownLeft = '\xBB';
inline constexpr char kDoubleUpRight = '\xC8';
inline constexpr char kDoubleUpLeft = '\xBC';
inline constexpr char kDoubleVerticalRight = '\xCC';
inline constexpr char kDoubleVerticalLeft = '\xB9';
inline constexpr char kSingleHorizontal = '\xC4';
inline constexpr char kSingleVertical = '\xB3';
inline constexpr char kSingleDownRight = '\xDA';
inline constexpr char kSingleUpLeft = '\xD9';
inline constexpr char kDoubleLeftSingleDown = '\xB8';
inline constexpr char kSingleLeftDoubleDown = '\xB7';
inline constexpr char kDoubleRightSingleUp = '\xD4';
inline constexpr char kSingleRightDoubleUp = '\xD3';
}  // namespace box

// The glyph the console draws for a code, the symbols of 1-31 and 127
// included; code 0 draws as a blank.
char32_t ToUnicode(std::uint8_t code);

// A printable ASCII character standing in for the glyph where the terminal
// cannot show Unicode: box drawing as '+', '-' and '|', letters without accents.
char AsciiFallback(std::uint8_t code);

// The code for a typed character; none for a character the code page lacks.
// The ASCII control characters are their own codes, as on the keyboard.
std::optional<std::uint8_t> FromUnicode(char32_t character);

// UTF-8 text as code page 437: characters the code page lacks and bytes
// that are not UTF-8 are dropped.
std::string FromUtf8(std::string_view text);

// Glyph by glyph, as UTF-8 or as the ASCII fallbacks.
std::string ToUtf8(std::string_view text);
std::string ToAscii(std::string_view text);

// The locale's character set is UTF-8, so a terminal or a file can show Unicode.
bool LocaleIsUtf8();
// The locale's character set has one byte a character and more than ASCII
// (ISO-8859-15, KOI8-R and the like); that of C and POSIX is ASCII alone.
bool LocaleIsSingleByte();
// Glyph by glyph in the locale's character set: UTF-8; in a single-byte set
// the glyph's byte where the set holds it; else the ASCII fallbacks.
std::string ToLocale(std::string_view text);
// Glyph by glyph as the bytes of the locale's single-byte set; none where
// the set lacks a glyph of the text.
std::optional<std::string> ToSingleByte(std::string_view text);
// Bytes of the locale's single-byte set as code page 437: characters the
// code page lacks are dropped.
std::string FromSingleByte(std::string_view bytes);

}  // namespace platform::cp437
