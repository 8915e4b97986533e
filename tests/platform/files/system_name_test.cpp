// SPDX-License-Identifier: MIT
#include "platform/files/system_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

struct NameCase {
  const char* what;
  std::string typed;                // code page 437
  std::optional<std::string> home;  // $HOME; none when unset
  std::string record;               // the user's record's home
  std::string expected;             // UTF-8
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
  EXPECT_EQ(SystemFileName("~/games.dta", "home"), "home/games.dta");
}

}  // namespace
}  // namespace platform
