/*
 * Draws the main menu page and brings the program back to it. The logo and choices are written
 * first and the frame around them last. Both entry points close the files, so no dialogue's file
 * stays open behind the menu.
 */
#include "shell/menu.h"

#include <string>

#include "console/console.h"
#include "shell/banner_text.h"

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
  // With a single page, ClearPage has just wiped the menu itself, so it is drawn again; otherwise
  // page 0 still holds it.
  if (RunState.page == 0) DrawMenuScreen();
}

}  // namespace shell
