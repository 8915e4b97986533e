// SPDX-License-Identifier: MIT
#include "console/questions.h"

#include "console/console_writes.h"
#include "console/get_key.h"
#include "console/run_state.h"

namespace console {

// Handles single-key answers. AskYesNo relies on GetKey to fold the case and to leave the key in
// RunState.key, where EchoKey finds it.
void ReAskOnSameRow() {
  Beep();
  Locate(Screen().Row(), 1);
  // This move writes the blanks, so the cursor must be put back afterwards.
  MoveToColumn(79);
  Locate(Screen().Row(), 1);
}

void EchoKey() {
  PrintLine(RunState.key);
}

std::string AskYesNo(std::string_view question, OtherKeys otherKeys) {
  Print(question);
  for (;;) {
    std::string key = GetKey();
    if (key == "y" || key == "n") {
      EchoKey();
      return key;
    }
    if (otherKeys == OtherKeys::beep) Beep();
  }
}

}  // namespace console
