/*
 * Gives the dialogues short calls for writing on the screen, asking and closing files. Nearly all
 * of them end in the one PC that ThePc returns, so they share its cursor, and each write starts
 * where the last one stopped. The key echo and the two file closers work on RunState instead.
 */
#include "platform/pc.h"
#include "shell/console.h"

namespace shell {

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
  Print(NumberText(value) + " ");
}

void Locate(int row, int column) {
  Screen().Locate(row, column);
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

void ShowMessageRow(std::string_view text) {
  Locate(platform::TextScreen::kRows, 1);
  Print(CentreText(text));
  Print(BlankToLineEnd());
}

// MoveToColumn does the blanking on its way, so the cursor has to start at column 1 to cover the
// row.
void ReAskOnSameRow() {
  Beep();
  Locate(Screen().Row(), 1);
  MoveToColumn(79);
  Locate(Screen().Row(), 1);
}

void EchoKey() {
  PrintLine(RunState.key);
}

std::string AskYesNo(std::string_view question, OtherKeys otherKeys) {
  Print(question);
  for (;;) {
    const std::string key = GetKey();
    if (key == "y" || key == "n") {
      // EchoKey prints RunState.key, which still holds this answer because GetKey has just left it
      // there.
      EchoKey();
      return key;
    }
    if (otherKeys == OtherKeys::beep) Beep();
  }
}

void CloseAllFiles() {
  RunState.outputChannel.Close();
  RunState.inputChannel.Close();
}

void AbandonAllFiles() {
  RunState.outputChannel.Abandon();
  RunState.inputChannel.Close();
}

}  // namespace shell
