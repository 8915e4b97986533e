#include "check/winning_fields.h"

namespace check {

namespace {

// `number` at `at` stands between blanks, or the game's start or end.
bool StandsAlone(std::string_view game, std::size_t at, std::size_t length) {
  const std::size_t after = at + length;
  return (at == 0 || game[at - 1] == ' ') && (after == game.size() || game[after] == ' ');
}

bool HoldsField(std::string_view game, std::string_view number) {
  for (std::size_t at = game.find(number); at != std::string_view::npos;
       at = game.find(number, at + 1)) {
    if (StandsAlone(game, at, number.size())) return true;
  }
  return false;
}

}  // namespace

WinningFields::WinningFields(std::span<const std::string> numbers)
    : numbers_(numbers.begin(), numbers.end()) {}

int WinningFields::CountIn(std::string_view game) const {
  int matches = 0;
  for (const std::string& number : numbers_) {
    if (HoldsField(game, number)) ++matches;
  }
  return matches;
}

}  // namespace check
