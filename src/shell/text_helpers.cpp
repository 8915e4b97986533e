/*
 * Builds the blanks that place text on a row, in front of it or up to the row's end.
 */
#include "platform/failure.h"
#include "shell/console.h"

namespace shell {

std::string CentreText(std::string_view text) {
  if (text.size() > platform::TextScreen::kColumns) {
    platform::Raise(platform::failure::kIllegalFunctionCall);
  }
  // An odd remainder rounds down: 5 characters in 80 columns get 37.
  const int blanks = (platform::TextScreen::kColumns - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

std::string BlankToLineEnd() {
  return std::string(static_cast<std::size_t>(platform::TextScreen::kColumns - Screen().Column()),
                     ' ');
}

}  // namespace shell
