/*
 * Sounds two tones, shows a notice until a key comes, then blanks it and leaves the cursor on row
 * 25.
 */
#include "platform/pc.h"
#include "shell/console.h"

namespace shell {

void PauseOutput() {
  platform::Pc& pc = platform::ThePc();
  pc.host.Tone(1440, 2);
  pc.host.Tone(1180, 2);
  Locate(1, 68);
  Print("PAUSE ACTIVE");
  pc.keyboard.Wait();
  Locate(1, 68);
  Print(BlankToLineEnd());
  Locate(25, 1);
}

}  // namespace shell
