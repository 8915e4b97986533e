// SPDX-License-Identifier: MIT
#include "platform/files/system_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/pc/cp437.h"

namespace platform {

namespace {

// The home directory in the user database's record of the user running
// Tirvo; empty where there is none.
std::string HomeFromUserRecord() {
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

}  // namespace

std::string SystemNameBytes(const std::string& cp437Name) {
  if (cp437::LocaleIsSingleByte()) {
    // One glyph missing from the set makes the whole conversion empty, so the name falls through
    // to UTF-8 as a whole and never mixes two encodings.
    if (std::optional<std::string> bytes = cp437::ToSingleByte(cp437Name)) return *bytes;
  }
  return cp437::ToUtf8(cp437Name);
}

std::string FromSystemName(std::string_view name) {
  return cp437::LocaleIsSingleByte() ? cp437::FromSingleByte(name) : cp437::FromUtf8(name);
}

std::string SystemFileName(const std::string& cp437Name, const char* homeVariable,
                           const std::function<std::string()>& recordHome) {
  std::string name = SystemNameBytes(cp437Name);
  // Only a tilde followed by a slash counts: "~" alone and "~user/x" come back as they are.
  if (!name.starts_with("~/")) return name;
  std::string home = homeVariable != nullptr ? homeVariable : "";
  // An empty function tests false here; calling it would throw.
  if (home.empty() && recordHome) home = recordHome();
  // Only the tilde is cut, so the slash joins the parts: "~/a.txt" with home "/home/u" gives
  // "/home/u/a.txt".
  return home.empty() ? name : home + name.substr(1);
}

std::string SystemFileName(const std::string& cp437Name) {
  return SystemFileName(cp437Name, std::getenv("HOME"), HomeFromUserRecord);
}

}  // namespace platform
