// SPDX-License-Identifier: MIT
#include "shell/menu.h"

#include <functional>
#include <string>

#include "console/console.h"
#include "console/recovery.h"
#include "shell/banner_text.h"
#include "shell/say_goodbye.h"

namespace shell {

namespace {

using namespace console;
using namespace console::box;

std::string FrameRow(char left, char right) {
  return left + std::string(78, kDoubleHorizontal) + right;
}

void MenuFrame() {
  Locate(1, 1);
  PrintLine(FrameRow(kDoubleDownRight, kDoubleDownLeft));
  for (int row = 2; row <= kMessageRow - 1; ++row) {
    Locate(row, 1);
    Print(std::string(1, kDoubleVertical));
    Locate(row, 80);
    Print(std::string(1, kDoubleVertical));
  }
  Locate(kMessageRow, 1);
  // Printed without a line end, since one on the last row would scroll the page.
  Print(FrameRow(kDoubleUpRight, kDoubleUpLeft));
  // Two passes, rows 9 and 14, which set the choices apart from the logo.
  for (int row = 9; row <= 14; row += 5) {
    Locate(row, 1);
    Print(FrameRow(kDoubleVerticalRight, kDoubleVerticalLeft));
  }
}

}  // namespace

void DrawMenuScreen() {
  SetBannerReader(kLogoStart);
  Locate(3, 1);
  for (int line = kLogoStart; line <= kBannerLines; ++line) PrintLine(CentreText(BannerText()));
  Locate(10, 30);
  Print("<G>enerate new numbers");
  MoveToColumn(30);
  Print("<V>iew saved numbers");
  MoveToColumn(30);
  Print("<C>heck for winners");
  MoveToColumn(30);
  PrintLine("<E>xit to DOS");
  MenuFrame();
}

namespace {

// Closes every file, clears the work page and shows the menu page.
void ReturnToMenu() {
  CloseAllFiles();
  ClearPage();
  Screen().SetPages(0, 0);
  // With a single page, ClearPage has just wiped the menu itself, so it is drawn again; otherwise
  // page 0 still holds it.
  if (RunState.page == 0) DrawMenuScreen();
}

// A break key: the work page written to and shown, everything abandoned.
// True when that left a whole printed listing to the spooler.
bool BreakKeyHandler() {
  Screen().SetPages(RunState.page, RunState.page);
  AbandonAllFiles();
  return RunState.outputChannel.TakeListingLeftToSpooler();
}

// Runs `step` with whatever abandons it (a break key, failure::kBadFileName)
// caught here; true when a break key left a printed listing to the spooler.
bool RunAbandonable(const std::function<void()>& step) {
  try {
    RunRecovering(FailureSite::dialogue, step);
  } catch (const console::BreakSignal&) {
    return BreakKeyHandler();
  } catch (const MenuSignal&) {
    AbandonAllFiles();
  }
  return false;
}

void RunDialogue(const std::function<void()>& dialogue) {
  Screen().SetPages(RunState.page, RunState.page);
  dialogue();
  // Closed here, where a failure of the close still reaches the recovery.
  CloseAllFiles();
}

// Reads menu keys until one names a choice, and runs its dialogue.
void DispatchMenuKey(const Dialogues& dialogues) {
  for (;;) {
    const std::string key = GetKey();
    if (key == "g") return RunDialogue(dialogues.generate);
    if (key == "c") return RunDialogue(dialogues.check);
    if (key == "e") SayGoodbye();
    if (key == "v") return RunDialogue(dialogues.view);
  }
}

}  // namespace

// The menu for the whole run, one round at a time: page 0 shown, a key and
// its dialogue. Whatever abandons a round ends here, and the menu comes
// back; a listing that may still be printed is said first, on the work page.
void RunMenu(const Dialogues& dialogues) {
  for (;;) {
    if (RunAbandonable([&] {
          Screen().SetPages(0, 0);
          DispatchMenuKey(dialogues);
        })) {
      RunAbandonable(SayListingLeftToSpooler);
    }
    ReturnToMenu();
  }
}

}  // namespace shell
