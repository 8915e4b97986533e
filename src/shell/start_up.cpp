// SPDX-License-Identifier: MIT
#include "shell/start_up.h"

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"
#include "generate/random_source.h"
#include "setup/game_field.h"
#include "shell/banner_text.h"
#include "shell/menu.h"

namespace shell {

namespace {

using namespace console;

// One operation of the page step: a missing page is taken by the recovery,
// which lets the step go on with the next operation.
template <typename Operation>
void PageStepOperation(Operation operation) {
  RunRecovering(FailureSite::pageStep, operation);
}

void DrawNotice() {
  Locate(15, 1);
  for (int line = 1; line <= 9; ++line) PrintLine(CentreText(BannerText()));
  // The last line fills row 24 without a line end, so nothing scrolls.
  Print(CentreText(BannerText()));
}

}  // namespace

void StartUp(const Dialogues& dialogues) {
  // The break keys are armed by the keyboard itself, and the function-key
  // line does not exist here: row 25 is always free.
  RunState.page = 1;
  ClearPage();
  // Read without a step boundary: a break key pending now is taken at the
  // menu, where there is a menu to return to.
  generate::ReseedFromClock(TimeOfDayNow());
  game::GameSetup.maxGames = kMostGames;
  RunState.numberField = std::string(setup::kGameFieldWidth, ' ');
  PageStepOperation([] { Screen().SetPages(0, RunState.page); });
  PageStepOperation([] { Screen().SetColours(kYellow, kBlue); });
  PageStepOperation([] { ClearPage(); });
  DrawNotice();
  DrawMenuScreen();
  RunMenu(dialogues);
}

}  // namespace shell
