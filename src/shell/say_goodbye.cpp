// SPDX-License-Identifier: MIT
#include "shell/say_goodbye.h"

#include "console/console.h"

namespace shell {

// Clears the page in use and page 0, prints the farewell there and leaves by throwing ProgramExit
// with it.
void SayGoodbye() {
  using namespace console;
  static constexpr char kFarewell[] = "Goodbye and Good luck! Returning to system.";
  ClearPage();
  Screen().SetPages(0, 0);
  ClearPage();
  Locate(1, 1);
  PrintLine(kFarewell);
  throw console::ProgramExit{kFarewell};
}

}  // namespace shell
