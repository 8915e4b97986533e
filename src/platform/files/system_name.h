// SPDX-License-Identifier: MIT
#pragma once
// A file name as the player typed it (code page 437) made the operating
// system's name for it: the one place where the two meet.

#include <functional>
#include <string>

namespace platform {

// The name in UTF-8, a leading "~/" standing for the home directory as in
// the shell: `homeVariable` ($HOME, null when unset) where it is set and not
// empty, else what `recordHome` gives (the user's record), asked only then.
// Where neither names a home, and for every other name, nothing is expanded.
std::string SystemFileName(const std::string& cp437Name, const char* homeVariable,
                           const std::function<std::string()>& recordHome = {});

// SystemFileName with this process's own home: $HOME, else the home
// directory in the user database's record of the user running Tirvo.
std::string SystemFileName(const std::string& cp437Name);

}  // namespace platform
