// SPDX-License-Identifier: MIT
#include "console/console_writes.h"

#include "console/number_text.h"
#include "platform/pc/pc.h"

namespace console {

// Passes the dialogues' writes on to the PC. All but Beep go through Screen(), so text, cursor
// moves and clearing act on the same screen.
platform::TextScreen& Screen() {
  return platform::ThePc().screen;
}

void Print(std::string_view text) {
  Screen().Print(text);
}

void EndLine() {
  Screen().EndLine();
}

void PrintLine(std::string_view text) {
  Print(text);
  EndLine();
}

void PrintNumber(float value) {
  // NumberText puts a blank before 3 and this adds one after it: " 3 ".
  Print(NumberText(value) + " ");
}

void Locate(int row, int column) {
  Screen().Locate(row, column);
}

void Locate(platform::Position cell) {
  Screen().Locate(cell);
}

void ClearPage() {
  Screen().Clear();
}

void MoveToColumn(int column) {
  Screen().MoveToColumn(column);
}

void Beep() {
  platform::ThePc().host.Beep();
}

}  // namespace console
