// SPDX-License-Identifier: MIT
#pragma once
// The menu after the games are made.

namespace generate {

enum class ResultsChoice { moreGames, quit };
// More games, repeat the listing, save to disk or quit; returns on more or quit.
ResultsChoice ResultsMenu();

}  // namespace generate
