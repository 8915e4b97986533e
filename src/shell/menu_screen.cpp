/*
 * Builds the menu page from the banner's logo, four choices and a frame given as character codes,
 * and returns to that page after a dialogue. ReturnToMenu clears the work page before it switches
 * to page 0, so a menu kept there is spared.
 */
#include <string>

#include "shell/banner_text.h"
#include "shell/console.h"
#include "shell/menu.h"

namespace shell {

namespace {

std::string FrameRow(char left, char right) {
  return left + std::string(78, '\xCD') + right;
}

void MenuFrame() {
  Locate(1, 1);
  PrintLine(FrameRow('\xC9', '\xBB'));
  for (int row = 2; row <= 24; ++row) {
    Locate(row, 1);
    Print("\xBA");
    Locate(row, 80);
    Print("\xBA");
  }
  Locate(25, 1);
  Print(FrameRow('\xC8', '\xBC'));
  for (int row = 9; row <= 14; row += 5) {
    Locate(row, 1);
    Print(FrameRow('\xCC', '\xB9'));
  }
}

}  // namespace

void DrawMenuScreen() {
  // The reader may stand anywhere after earlier reads, so it is set to the logo's first line
  // before the loop.
  SetBannerReader(kLogoStart);
  Locate(3, 1);
  for (int line = kLogoStart; line <= kBannerLines; ++line) PrintLine(CentreText(ReadBannerText()));
  CloseAllFiles();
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

void ReturnToMenu() {
  CloseAllFiles();
  ClearPage();
  Screen().SetPages(0, 0);
  if (RunState.page == 0) DrawMenuScreen();
}

}  // namespace shell
