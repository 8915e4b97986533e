#include "generate/generator.h"
#include "shell/console.h"

namespace generate {

void SetNumberField(float number) {
  constexpr std::size_t kWidth = 4;
  const std::string text = shell::NumberText(number);
  shell::RunState.numberField = text.size() >= kWidth
                                    ? text.substr(0, kWidth)
                                    : std::string(kWidth - text.size(), ' ') + text;
}

}  // namespace generate
