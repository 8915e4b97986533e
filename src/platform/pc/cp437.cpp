// SPDX-License-Identifier: MIT
#include "platform/pc/cp437.h"

#include <langinfo.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <array>
#include <utility>

namespace platform::cp437 {

namespace {

struct Glyph {
  char32_t unicode;
  char ascii;
};

// Codes 0-31; 32-126 are ASCII itself.
constexpr std::array<Glyph, 32> kLow{{
    {U' ', ' '},      {U'\u263A', 'o'}, {U'\u263B', 'o'}, {U'\u2665', '*'}, {U'\u2666', '*'},
    {U'\u2663', '*'}, {U'\u2660', '*'}, {U'\u2022', '*'}, {U'\u25D8', '#'}, {U'\u25CB', 'o'},
    {U'\u25D9', '#'}, {U'\u2642', 'm'}, {U'\u2640', 'f'}, {U'\u266A', 'd'}, {U'\u266B', 'd'},
    {U'\u263C', '*'}, {U'\u25BA', '>'}, {U'\u25C4', '<'}, {U'\u2195', '|'}, {U'\u203C', '!'},
    {U'\u00B6', 'P'}, {U'\u00A7', 'S'}, {U'\u25AC', '-'}, {U'\u21A8', '|'}, {U'\u2191', '^'},
    {U'\u2193', 'v'}, {U'\u2192', '>'}, {U'\u2190', '<'}, {U'\u221F', 'L'}, {U'\u2194', '-'},
    {U'\u25B2', '^'}, {U'\u25BC', 'v'},
}};

// Code 127 lies between the two tables, so it has an entry of its own.
constexpr Glyph kDelete{U'\u2302', '^'};

// Codes 128-255.
constexpr std::array<Glyph, 128> kHigh{{
    // 128
    {U'\u00C7', 'C'},
    {U'\u00FC', 'u'},
    {U'\u00E9', 'e'},
    {U'\u00E2', 'a'},
    {U'\u00E4', 'a'},
    {U'\u00E0', 'a'},
    {U'\u00E5', 'a'},
    {U'\u00E7', 'c'},
    {U'\u00EA', 'e'},
    {U'\u00EB', 'e'},
    {U'\u00E8', 'e'},
    {U'\u00EF', 'i'},
    {U'\u00EE', 'i'},
    {U'\u00EC', 'i'},
    {U'\u00C4', 'A'},
    {U'\u00C5', 'A'},
    // 144
    {U'\u00C9', 'E'},
    {U'\u00E6', 'e'},
    {U'\u00C6', 'E'},
    {U'\u00F4', 'o'},
    {U'\u00F6', 'o'},
    {U'\u00F2', 'o'},
    {U'\u00FB', 'u'},
    {U'\u00F9', 'u'},
    {U'\u00FF', 'y'},
    {U'\u00D6', 'O'},
    {U'\u00DC', 'U'},
    {U'\u00A2', 'c'},
    {U'\u00A3', 'L'},
    {U'\u00A5', 'Y'},
    {U'\u20A7', 'P'},
    {U'\u0192', 'f'},
    // 160
    {U'\u00E1', 'a'},
    {U'\u00ED', 'i'},
    {U'\u00F3', 'o'},
    {U'\u00FA', 'u'},
    {U'\u00F1', 'n'},
    {U'\u00D1', 'N'},
    {U'\u00AA', 'a'},
    {U'\u00BA', 'o'},
    {U'\u00BF', '?'},
    {U'\u2310', '-'},
    {U'\u00AC', '-'},
    {U'\u00BD', '%'},
    {U'\u00BC', '%'},
    {U'\u00A1', '!'},
    {U'\u00AB', '<'},
    {U'\u00BB', '>'},
    // 176: shades, then box drawing
    {U'\u2591', '#'},
    {U'\u2592', '#'},
    {U'\u2593', '#'},
    {U'\u2502', '|'},
    {U'\u2524', '+'},
    {U'\u2561', '+'},
    {U'\u2562', '+'},
    {U'\u2556', '+'},
    {U'\u2555', '+'},
    {U'\u2563', '+'},
    {U'\u2551', '|'},
    {U'\u2557', '+'},
    {U'\u255D', '+'},
    {U'\u255C', '+'},
    {U'\u255B', '+'},
    {U'\u2510', '+'},
    // 192
    {U'\u2514', '+'},
    {U'\u2534', '+'},
    {U'\u252C', '+'},
    {U'\u251C', '+'},
    {U'\u2500', '-'},
    {U'\u253C', '+'},
    {U'\u255E', '+'},
    {U'\u255F', '+'},
    {U'\u255A', '+'},
    {U'\u2554', '+'},
    {U'\u2569', '+'},
    {U'\u2566', '+'},
    {U'\u2560', '+'},
    {U'\u2550', '-'},
    {U'\u256C', '+'},
    {U'\u2567', '+'},
    // 208: box drawing, then blocks
    {U'\u2568', '+'},
    {U'\u2564', '+'},
    {U'\u2565', '+'},
    {U'\u2559', '+'},
    {U'\u2558', '+'},
    {U'\u2552', '+'},
    {U'\u2553', '+'},
    {U'\u256B', '+'},
    {U'\u256A', '+'},
    {U'\u2518', '+'},
    {U'\u250C', '+'},
    {U'\u2588', '#'},
    {U'\u2584', '#'},
    {U'\u258C', '#'},
    {U'\u2590', '#'},
    {U'\u2580', '#'},
    // 224: Greek and mathematics
    {U'\u03B1', 'a'},
    {U'\u00DF', 'B'},
    {U'\u0393', 'G'},
    {U'\u03C0', 'p'},
    {U'\u03A3', 'S'},
    {U'\u03C3', 's'},
    {U'\u00B5', 'u'},
    {U'\u03C4', 't'},
    {U'\u03A6', 'F'},
    {U'\u0398', 'O'},
    {U'\u03A9', 'O'},
    {U'\u03B4', 'd'},
    {U'\u221E', '8'},
    {U'\u03C6', 'f'},
    {U'\u03B5', 'e'},
    {U'\u2229', 'n'},
    // 240
    {U'\u2261', '='},
    {U'\u00B1', '+'},
    {U'\u2265', '>'},
    {U'\u2264', '<'},
    {U'\u2320', '('},
    {U'\u2321', ')'},
    {U'\u00F7', '/'},
    {U'\u2248', '~'},
    {U'\u00B0', 'o'},
    {U'\u2219', '.'},
    {U'\u00B7', '.'},
    {U'\u221A', 'v'},
    {U'\u207F', 'n'},
    {U'\u00B2', '2'},
    {U'\u25A0', '#'},
    {U'\u00A0', ' '},
}};

// The four ranges cover every value of a byte, so no index can leave its table. Code 201, for
// example, is entry 73 of kHigh: U+2554 with the fallback '+'.
Glyph GlyphOf(std::uint8_t code) {
  if (code < kLow.size()) return kLow[code];
  if (code < 127) return {static_cast<char32_t>(code), static_cast<char>(code)};
  if (code == 127) return kDelete;
  return kHigh[code - 128u];
}

void AppendUtf8(std::string& out, char32_t c) {
  auto byte = [&out](char32_t bits) { out += static_cast<char>(static_cast<unsigned char>(bits)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    // The top five bits go in the lead byte and the low six in the next: U+00E9 becomes C3 A9.
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else {
    // Every glyph of the code page lies in the Basic Multilingual Plane.
    byte(0xE0 | (c >> 12));
    // Four, six and six bits: U+2554 becomes E2 95 94.
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
}

// The lead bytes of the UTF-8 sequences of two, three and four bytes.
struct Utf8Form {
  unsigned char mask;
  unsigned char lead;
  std::size_t length;
  char32_t lowest;  // smaller values in this form are over-long
};
constexpr std::array<Utf8Form, 3> kUtf8Forms{{
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};

// The character that starts `text`, and how many bytes it takes; none for a
// byte that starts no valid UTF-8 sequence (it takes one byte then).
std::pair<std::optional<char32_t>, std::size_t> DecodeUtf8(std::string_view text) {
  // The text must not be empty, which the loop in FromUtf8 makes sure of.
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return {first, 1};
  for (const Utf8Form& form : kUtf8Forms) {
    // The mask covers the bits that tell the length: E2 & F0 is E0, so three bytes. A first byte
    // fits at most one form, so a sequence cut off by the end of the text matches none and is
    // reported as one bad byte.
    if ((first & form.mask) != form.lead || text.size() < form.length) continue;
    // What the mask leaves is the first part of the value: E2 gives 2.
    char32_t c = first & static_cast<unsigned char>(~form.mask);
    for (std::size_t i = 1; i < form.length; ++i) {
      const auto next = static_cast<unsigned char>(text[i]);
      // Just the first byte is given up, so the one that broke the sequence is read again as a
      // possible start: C3 41 loses C3 and keeps the 'A'.
      if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
      c = (c << 6) | (next & 0x3Fu);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // The bytes C0 80 would decode to 0, which is below the 0x80 that two bytes start at, so they
    // are refused and cannot bring in a zero character.
    if (c < form.lowest || c > 0x10FFFF || surrogate) return {std::nullopt, 1};
    return {c, form.length};
  }
  return {std::nullopt, 1};
}

// The glyph's byte in the locale's single-byte set; none where it lacks it.
std::optional<char> SingleByteOf(char32_t glyph) {
  std::array<char, MB_LEN_MAX> bytes{};
  std::mbstate_t state{};
  // wcrtomb returns the number of bytes written, or the largest size_t where the set lacks the
  // character, so the test against 1 turns down both failures and longer sequences. The cast takes
  // wchar_t values to be Unicode. The answer depends on the locale the process has set.
  if (std::wcrtomb(bytes.data(), static_cast<wchar_t>(glyph), &state) != 1) return std::nullopt;
  return bytes[0];
}

}  // namespace

// Control codes come out as symbols too: code 10 is U+25D9, not a line feed. Text that goes
// through ToUtf8 or ToLocale therefore needs its line ends added afterwards.
char32_t ToUnicode(std::uint8_t code) {
  return GlyphOf(code).unicode;
}

char AsciiFallback(std::uint8_t code) {
  return GlyphOf(code).ascii;
}

std::optional<std::uint8_t> FromUnicode(char32_t character) {
  // Both a control character and the symbol drawn for its code lead to the same code: 7 and U+2022
  // each give 7.
  if (character < 128) return static_cast<std::uint8_t>(character);
  // Code 0 can be left out because its glyph is the space, which has already been returned as 32.
  for (unsigned code = 1; code < 256; ++code) {
    // The glyphs of these codes are ASCII and were answered above.
    if (code >= 32 && code < 127) continue;
    if (ToUnicode(static_cast<std::uint8_t>(code)) == character) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return std::nullopt;
}

std::string FromUtf8(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const auto [character, length] = DecodeUtf8(text);
    // The length is at least 1 even for a bad byte, so each pass shortens the text and the loop
    // ends.
    text.remove_prefix(length);
    if (!character) continue;
    if (std::optional<std::uint8_t> code = FromUnicode(*character)) {
      out += static_cast<char>(*code);
    }
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  // This is a lower bound, as a box-drawing glyph takes three bytes for its one code.
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

bool LocaleIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool LocaleIsSingleByte() {
  // C and POSIX also have one byte a character; glibc calls their set ANSI_X3.4-1968. The second
  // test keeps them out, so that ToLocale uses the ASCII fallbacks there and SystemNameBytes uses
  // UTF-8.
  return MB_CUR_MAX == 1 && std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") != 0;
}

std::string ToLocale(std::string_view text) {
  if (LocaleIsUtf8()) return ToUtf8(text);
  // Multibyte sets other than UTF-8 end up here as well, along with plain ASCII.
  if (!LocaleIsSingleByte()) return ToAscii(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    // The fallback is chosen for each character alone, so the result has one byte for each code
    // and columns stay aligned. In ISO-8859-1, code 130 becomes E9, while the frame corner 201
    // becomes '+'.
    out += SingleByteOf(ToUnicode(code)).value_or(AsciiFallback(code));
  }
  return out;
}

std::optional<std::string> ToSingleByte(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const std::optional<char> byte = SingleByteOf(ToUnicode(static_cast<std::uint8_t>(c)));
    if (!byte) return std::nullopt;
    out += *byte;
  }
  return out;
}

std::string FromSingleByte(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    wchar_t character = 0;
    // A fresh state for each byte keeps a failed conversion from affecting the next one.
    std::mbstate_t state{};
    // A zero byte returns 0 and an invalid one a huge value, so both are dropped here.
    if (std::mbrtowc(&character, &byte, 1, &state) != 1) continue;
    if (std::optional<std::uint8_t> code = FromUnicode(static_cast<char32_t>(character))) {
      out += static_cast<char>(*code);
    }
  }
  return out;
}

std::string ToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += AsciiFallback(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace platform::cp437
