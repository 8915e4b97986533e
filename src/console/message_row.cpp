// SPDX-License-Identifier: MIT
#include "console/message_row.h"

#include "console/centre_text.h"
#include "console/console_writes.h"

namespace console {

// CentreText's blanks cover an older message to the left of the text, BlankToLineEnd's to the
// right.
void ShowMessageRow(std::string_view text) {
  Locate(kMessageRow, 1);
  Print(CentreText(text));
  Print(BlankToLineEnd());
}

}  // namespace console
