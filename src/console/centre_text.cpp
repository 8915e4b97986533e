#include "console/centre_text.h"

#include "console/console_writes.h"
#include "platform/failure.h"

namespace console {

std::string CentreText(std::string_view text) {
  if (text.size() > platform::TextScreen::kColumns) {
    platform::Raise(platform::failure::kIllegalFunctionCall);
  }
  const int blanks = (platform::TextScreen::kColumns - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(text);
}

std::string BlankToLineEnd() {
  return std::string(static_cast<std::size_t>(platform::TextScreen::kColumns - Screen().Column()),
                     ' ');
}

}  // namespace console
