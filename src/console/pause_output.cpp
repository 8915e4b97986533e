// SPDX-License-Identifier: MIT
#include "console/pause_output.h"

#include "console/centre_text.h"
#include "console/console_writes.h"
#include "console/message_row.h"
#include "platform/pc/pc.h"

namespace console {

// Holds the program until a key comes; PauseOutput leaves the cursor on the message row, not where
// it was.
void WaitForAnyKey() {
  platform::ThePc().keyboard.Wait();
}

void PauseOutput() {
  platform::Tone(1440, 2);
  platform::Tone(1180, 2);
  // Twelve characters from column 68 end at column 79, as far as BlankToLineEnd clears.
  Locate(1, 68);
  Print("PAUSE ACTIVE");
  WaitForAnyKey();
  Locate(1, 68);
  Print(BlankToLineEnd());
  Locate(kMessageRow, 1);
}

}  // namespace console
