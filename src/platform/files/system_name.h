// SPDX-License-Identifier: MIT
#pragma once
// A file name as the player typed it (code page 437) made the operating
// system's name for it: the one place where the two meet.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The name's bytes for the system, no home expanded: where the locale's
// character set is a single-byte one that holds every character of the name,
// that set's bytes; else (UTF-8 locales, C and POSIX) UTF-8.
std::string SystemNameBytes(const std::string& cp437Name);
// A name the system gave (the command line's) as code page 437, read in the
// encoding SystemNameBytes writes; characters the code page lacks are dropped.
std::string FromSystemName(std::string_view name);

// SystemNameBytes of the name, a leading "~/" standing for the home directory as in
// the shell: `homeVariable` ($HOME, null when unset) where it is set and not
// empty, else what `recordHome` gives (the user's record), asked only then.
// Where neither names a home, and for every other name, nothing is expanded.
std::string SystemFileName(const std::string& cp437Name, const char* homeVariable,
                           const std::function<std::string()>& recordHome = {});

// SystemFileName with this process's own home: $HOME, else the home
// directory in the user database's record of the user running Tirvo.
std::string SystemFileName(const std::string& cp437Name);

}  // namespace platform
