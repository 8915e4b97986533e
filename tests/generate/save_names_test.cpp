// SPDX-License-Identifier: MIT
// A typed name is the file's name as the system's locale writes names.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/session.h"
#include "support/single_byte_locale.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Enter;
using testing_support::ExpectRows;
using testing_support::GameSetupKeys;
using testing_support::Keys;
using testing_support::Session;

// é.dta typed, saved, then opened by the view with the same name.
void SaveAndView(Session& session) {
  // The Enter key is sent as its own list item after the 3. The setup answers must come first,
  // since the save prompt appears only once they are given.
  session.Press(GameSetupKeys("49", '1', "6", 'n') + Keys{"n", "3", Enter, "s", " s"});
  // Byte 82 is é in the PC's code page 437, so the typed byte matches neither the UTF-8 nor the
  // Latin spelling checked on disk.
  session.Press({"\x82.dta", Enter});
  ExpectRows(session, 12, R"(
                                Save completed.                                 |
)");
  session.Press({"q", "v\x82.dta", Enter});
  ExpectRows(session, 10, R"(
                        Output to <S>creen or <P>rinter?                        |
)");
}

TEST(SaveNames, InASingleByteLocaleANameIsItsBytesAndElsewhereUtf8) {
  {
    // The inner block ends this session before the locale is changed below, so the two runs never
    // overlap.
    Session session;
    SaveAndView(session);
    EXPECT_TRUE(fs::exists(session.Directory() / "\xC3\xA9.dta"));
  }
  std::string why;
  const std::optional<testing_support::MadeLocale> locale = testing_support::SingleByteLocale(why);
  // Skipping returns from the test, but the UTF-8 half above has already been checked by then.
  if (!locale) GTEST_SKIP() << why;
  // Declared before the second session, so it is destroyed after it and the session lives wholly
  // under this character set.
  const testing_support::ScopedCharacterSet latin9(*locale);
  ASSERT_TRUE(latin9.Taken());
  Session session;
  SaveAndView(session);
  EXPECT_TRUE(fs::exists(session.Directory() / "\xE9.dta"));
  EXPECT_FALSE(fs::exists(session.Directory() / "\xC3\xA9.dta"));
}

}  // namespace
