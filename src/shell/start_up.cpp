#include "shell/start_up.h"

#include <functional>

#include "console/console.h"
#include "console/recovery.h"
#include "game/game_setup.h"
#include "generate/random_source.h"
#include "setup/game_field.h"
#include "shell/banner_text.h"
#include "shell/menu.h"
#include "shell/say_goodbye.h"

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

void DispatchMenuKey(const Dialogues& dialogues);

// A break key: the work page written to and shown, everything abandoned.
// True when that left a whole printed listing to the spooler.
bool BreakKeyHandler() {
  Screen().SetPages(RunState.page, RunState.page);
  AbandonAllFiles();
  return RunState.outputChannel.TakeListingLeftToSpooler();
}

// Runs `step` with whatever abandons it (a break key, failure 52) caught
// here; true when a break key left a printed listing to the spooler.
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

// The menu for the whole run, one round at a time: page 0 shown, a key and
// its dialogue. Whatever abandons a round ends here, and the menu comes
// back; a listing that may still be printed is said first, on the work page.
[[noreturn]] void MenuKeyLoop(const Dialogues& dialogues) {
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
  MenuKeyLoop(dialogues);
}

}  // namespace shell
