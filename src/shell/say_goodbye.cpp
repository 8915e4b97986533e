#include "shell/console.h"
#include "shell/menu.h"

namespace shell {

void SayGoodbye() {
  static constexpr char kFarewell[] = "Goodbye and Good luck! Returning to system.";
  ClearPage();
  Screen().SetPages(0, 0);
  ClearPage();
  Locate(1, 1);
  PrintLine(kFarewell);
  throw platform::ProgramExit{kFarewell};
}

}  // namespace shell
