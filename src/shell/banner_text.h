// SPDX-License-Identifier: MIT
#pragma once
// The start screen's texts, read in order by a reader that can be set back.

#include <string>

namespace shell {

inline constexpr int kBannerLines = 16;
inline constexpr int kLogoStart = 11;  // the notice is lines 1-10, the authorship line 16

// The next line of the banner; the reader moves on by one.
std::string BannerText();
// Sets the reader back so that the next read gives `line`.
void SetBannerReader(int line);

}  // namespace shell
