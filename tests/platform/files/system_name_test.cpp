// SPDX-License-Identifier: MIT
#include "platform/files/system_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/single_byte_locale.h"

namespace platform {
namespace {

struct NameCase {
  const char* what;
  std::string typed;                // code page 437
  std::optional<std::string> home;  // $HOME; none when unset
  std::string record;               // the user's record's home
  std::string expected;             // UTF-8
  // True only where the name starts with "~/" and $HOME is unset or empty. The box glyph row has
  // no $HOME either, yet expects false, because its name needs no home.
  bool recordAsked;
};

TEST(SystemFileName, ConvertsTheTypedNameAndExpandsTheHome) {
  const NameCase cases[] = {
      {"a plain name", "games.dta", "/home/ann", "/home/rec", "games.dta", false},
      {"accented letters", "\x82t\xE1.dta", "/home/ann", "", "\xC3\xA9t\xC3\x9F.dta", false},
      {"box glyphs and control codes", "\xC9\x01\x7F", std::nullopt, "",
       "\xE2\x95\x94\xE2\x98\xBA\xE2\x8C\x82", false},
      {"a name in the home", "~/games.dta", "/home/ann", "/home/rec", "/home/ann/games.dta", false},
      {"the home itself", "~/", "/home/ann", "", "/home/ann/", false},
      {"a converted name in the home", "~/\x82.dta", "/home/ann", "", "/home/ann/\xC3\xA9.dta",
       false},
      {"a tilde alone", "~", "/home/ann", "/home/rec", "~", false},
      {"another user's home is not looked up", "~bob/x", "/home/ann", "", "~bob/x", false},
      {"a tilde inside the name", "x/~/y", "/home/ann", "", "x/~/y", false},
      {"HOME unset: the record", "~/games.dta", std::nullopt, "/home/rec", "/home/rec/games.dta",
       true},
      {"HOME empty: the record", "~/games.dta", "", "/home/rec", "/home/rec/games.dta", true},
      {"no home anywhere: as typed", "~/games.dta", std::nullopt, "", "~/games.dta", true},
      {"the root alone", "/", "/home/ann", "", "/", false},
      {"slashes only", "///", "/home/ann", "", "///", false},
      {"dots only", "..", "/home/ann", "", "..", false},
      {"slashes and dots", "/./../.", "/home/ann", "", "/./../.", false},
      {"an empty name", "", "/home/ann", "", "", false},
  };
  for (const NameCase& c : cases) {
    bool asked = false;
    // An unset $HOME is passed as nullptr and an empty one as "", so both ways of having no home
    // are tried. The flag is needed because the name alone cannot show a lookup: with no home
    // anywhere the result equals the typed name although the record was asked.
    const std::string name = SystemFileName(c.typed, c.home ? c.home->c_str() : nullptr, [&] {
      asked = true;
      return c.record;
    });
    EXPECT_EQ(name, c.expected) << c.what;
    EXPECT_EQ(asked, c.recordAsked) << c.what;
  }
}

TEST(SystemFileName, WithoutARecordAnUnsetHomeLeavesTheName) {
  EXPECT_EQ(SystemFileName("~/games.dta", nullptr), "~/games.dta");
  // The home is put in front as it stands, even when it is not an absolute path.
  EXPECT_EQ(SystemFileName("~/games.dta", "home"), "home/games.dta");
}

// In a single-byte locale a name is that locale's bytes where it holds
// every character, both ways; elsewhere, and in C, it is UTF-8.
TEST(SystemFileName, InASingleByteLocaleANameIsItsBytes) {
  struct Case {
    const char* what;
    std::string typed;       // code page 437
    std::string singleByte;  // the name in ISO-8859-15
    std::string utf8;        // the name in UTF-8, C and POSIX
  };
  const Case cases[] = {
      {"ASCII", "games.dta", "games.dta", "games.dta"},
      {"e acute", "\x82.dta", "\xE9.dta", "\xC3\xA9.dta"},
      {"sharp s and a home", "~/\xE1", "home/\xDF", "home/\xC3\x9F"},
      {"a glyph the set lacks: the whole name UTF-8", "\x82\xC9", "\xC3\xA9\xE2\x95\x94",
       "\xC3\xA9\xE2\x95\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SystemFileName(c.typed, "home"), c.utf8);
  }
  EXPECT_EQ(FromSystemName("\xC3\xA9.dta"), "\x82.dta");
  std::string why;
  const std::optional<testing_support::MadeLocale> locale = testing_support::SingleByteLocale(why);
  if (!locale) GTEST_SKIP() << why;
  const testing_support::ScopedCharacterSet latin9(*locale);
  ASSERT_TRUE(latin9.Taken());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SystemFileName(c.typed, "home"), c.singleByte);
  }
  EXPECT_EQ(FromSystemName("\xE9.dta"), "\x82.dta");
  EXPECT_EQ(FromSystemName("\xA4.dta"), ".dta");  // the euro sign: no code of the code page
}

}  // namespace
}  // namespace platform
