#pragma once
// The winning numbers as the check looks for them in each game.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// A winning number counts where it stands between blanks, as typed: 7 is
// never found inside 17, and 07 is not 7. The start and the end of a game
// count as blanks, and a number entered twice counts twice.
class WinningFields {
 public:
  explicit WinningFields(std::span<const std::string> numbers);
  int CountIn(std::string_view game) const;

 private:
  std::vector<std::string> numbers_;
};

}  // namespace check
