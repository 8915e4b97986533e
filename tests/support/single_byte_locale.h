// SPDX-License-Identifier: MIT
#pragma once
// A locale whose character set has one byte a character (en_US with
// ISO-8859-15), compiled for the tests into a directory of their own, so
// that no test depends on the locales a system happens to have.

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct MadeLocale {
  std::filesystem::path directory;  // for LOCPATH
  std::string name;                 // for LC_ALL
};

// Made once for the whole run; none where localedef or the definitions it
// reads are missing (package locales), `why` then saying so.
std::optional<MadeLocale> SingleByteLocale(std::string& why);

// This process's character set is the made locale's while in scope.
class ScopedCharacterSet {
 public:
  explicit ScopedCharacterSet(const MadeLocale& locale);
  ~ScopedCharacterSet();
  ScopedCharacterSet(const ScopedCharacterSet&) = delete;
  ScopedCharacterSet& operator=(const ScopedCharacterSet&) = delete;

  bool Taken() const { return taken_; }

 private:
  std::string saved_;
  std::optional<std::string> savedPath_;  // LOCPATH before
  bool taken_ = false;
};

}  // namespace testing_support
