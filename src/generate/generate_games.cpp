// SPDX-License-Identifier: MIT
#include "generate/generate_games.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/console.h"
#include "game/game_setup.h"
#include "game/stored.h"
#include "generate/number_field.h"
#include "generate/random_source.h"
#include "generate/reseed_watch.h"
#include "listing/listing.h"

namespace generate {

namespace {

using console::RunState;
using game::GameSetup;
using game::Stored;

std::size_t Slot(int i) {
  return static_cast<std::size_t>(i);
}

// The duplicate test can reject every game that is still possible: with
// repeats allowed it is coarser than the count of combinations, and a
// negative highest number makes that count larger than the games there are,
// or a game longer than the numbers there are. The search for one game
// gives up after this much time.
constexpr int kSearchHundredths = 500;

long long HundredthsSince(long long start) {
  return console::ReadSteadyClock() - start;
}

int KeyCount() {
  return console::CheckedInt(GameSetup.wheelCount);
}

void PlaceKeyNumbers() {
  RunState.gameText.clear();
  for (int k = 1; k <= KeyCount(); ++k) {
    SetNumberField(GameSetup.keyNumbers[Slot(k)]);
    RunState.gameNumbers[Slot(k)] = RunState.numberField;
    RunState.gameText += RunState.numberField;
  }
}

// The number a draw of `r` gives.
float NumberAt(double r) {
  const double span = Stored(static_cast<double>(GameSetup.highest) - GameSetup.lowest);
  const double point = Stored(Stored(Stored(r * span) + 0.5) + GameSetup.lowest);
  return static_cast<float>(std::floor(point));
}

void DrawNumber() {
  SetNumberField(NumberAt(NextRandom()));
}

bool InGame(const std::string& field) {
  return RunState.gameText.find(field) != std::string::npos;
}

// False when every number a draw can give is in the game already. The draws
// step from 0 to just below 1 far finer than one number (every number fits
// a field of three digits), so they give every whole number from the first
// to the last.
bool SomeNumberLeft() {
  const float first = NumberAt(0);
  const float last = NumberAt((kRandomStates - 1.0) / kRandomStates);
  for (float n = std::min(first, last); n <= std::max(first, last); ++n) {
    SetNumberField(n);
    if (!InGame(RunState.numberField)) return true;
  }
  return false;
}

// The search is part of the listing: a key pressed meanwhile pauses it, as
// a key pressed after a listed game does, and is not left for the next wait.
bool OutOfTime(long long start) {
  listing::PauseIfKeyPressed();
  return HundredthsSince(start) > kSearchHundredths;
}

// A game can need more different numbers than its range holds (a negative
// highest number); then no draw ends the loop. Every so many draws the
// clock decides, and after the first so many the search looks whether a
// new number is left at all, giving up at once if not, whatever the clock.
constexpr int kDrawsBetweenClockReadings = 1000;

// The search sleeps a hundredth at a time while the reseed value holds.
constexpr int kClockStepMilliseconds = 10;

void Reseed(ReseedWatch& watch, const console::TimeOfDay& time) {
  watch.NoteValue(ReseedValue(time));
  ReseedFromClock(time);
}

// False when the time ran out before the reseed value changed.
bool AwaitNextReseedValue(ReseedWatch& watch, long long start) {
  for (;;) {
    if (OutOfTime(start)) return false;
    console::Delay(kClockStepMilliseconds);
    const console::TimeOfDay time = console::ReadClock();
    if (ReseedValue(time) != watch.Value()) {
      Reseed(watch, time);
      return true;
    }
  }
}

// The reseed before a game's first free number. A state it left before,
// under the same reseed value, can only give a game made before.
bool ReseedForGame(ReseedWatch& watch, long long start) {
  Reseed(watch, console::ReadClock());
  while (watch.CameBack(RandomSource.state)) {
    if (!AwaitNextReseedValue(watch, start)) return false;
  }
  return true;
}

// False when the search for the game that began at `start` ran out of time.
bool DrawFreePositions(ReseedWatch& watch, long long start) {
  if (!ReseedForGame(watch, start)) return false;
  for (int j = KeyCount() + 1; static_cast<float>(j) <= GameSetup.pickCount; ++j) {
    if (j > KeyCount() + 1) Reseed(watch, console::ReadClock());
    for (int draws = 1;; ++draws) {
      DrawNumber();
      if (GameSetup.allowRepeats != 0 || !InGame(RunState.numberField)) break;
      if (draws % kDrawsBetweenClockReadings == 0 && OutOfTime(start)) return false;
      if (draws == kDrawsBetweenClockReadings && !SomeNumberLeft()) return false;
    }
    RunState.gameNumbers[Slot(j)] = RunState.numberField;
    RunState.gameText += RunState.numberField;
  }
  return true;
}

// True when every free number of the new game occurs in an earlier game.
bool IsDuplicate(int i) {
  for (int m = 1; m < i; ++m) {
    float same = GameSetup.wheelCount;
    for (int p = KeyCount() + 1; static_cast<float>(p) <= GameSetup.pickCount; ++p) {
      if (RunState.games[Slot(m)].find(RunState.gameNumbers[Slot(p)]) == std::string::npos) break;
      same += 1;
      RunState.computerRating += 1;
    }
    if (same == GameSetup.pickCount) {
      // The rating counts the drawn numbers of the games that are kept.
      RunState.computerRating -= same - GameSetup.wheelCount;
      return true;
    }
  }
  return false;
}

// False when no game different from the earlier ones turned up in time.
bool MakeGame(int i, ReseedWatch& watch) {
  console::Locate(console::kMessageRow, 1);
  console::PrintNumber(static_cast<float>(i));
  console::Locate(console::kMessageRow, 1);
  const long long start = console::ReadSteadyClock();
  for (;;) {
    PlaceKeyNumbers();
    if (!DrawFreePositions(watch, start)) return false;
    if (!IsDuplicate(i)) break;
    if (OutOfTime(start)) return false;
  }
  std::string& game = RunState.games[Slot(i)];
  game.clear();
  for (int p = 1; static_cast<float>(p) <= GameSetup.pickCount; ++p) {
    game += RunState.gameNumbers[Slot(p)];
  }
  return true;
}

void CapAtMaxGames() {
  GameSetup.gamesWanted = GameSetup.maxGames;
  console::ClearPage();
  console::Beep();
  console::Locate(10, 1);
  console::PrintLine(console::CentreText(CapWarning()));
  console::EndLine();
  console::PrintLine(console::CentreText("Press a key to continue"));
  console::PauseOutput();
}

// Below the printer's hint, the give-up is said on the screen too.
constexpr int kPrinterNoticeRow = 12;

void SayNoMoreGames() {
  const std::string text = console::CentreText(kNoOtherGame);
  RunState.outputChannel.Write(text);
  RunState.outputChannel.EndLine();
  if (RunState.toScreen) return;
  console::Locate(kPrinterNoticeRow, 1);
  console::Print(text);
}

}  // namespace

std::string CapWarning() {
  return "***Choice more than maximum possible. Will select" +
         console::NumberText(GameSetup.maxGames) + " combinations.***";
}

bool MakeAndListGames() {
  listing::OpenListing();
  ReseedWatch watch;
  for (int i = 1; static_cast<float>(i) <= GameSetup.gamesWanted; ++i) {
    if (!MakeGame(i, watch)) {
      GameSetup.gamesWanted = static_cast<float>(i - 1);
      SayNoMoreGames();
      break;
    }
    listing::WriteGameLine(RunState.games[Slot(i)]);
  }
  RunState.outputChannel.EndLine();
  return listing::FinishListing();
}

void GenerateGames() {
  RunState.computerRating = 0;
  if (GameSetup.gamesWanted == 0) return;
  if (GameSetup.gamesWanted > GameSetup.maxGames) CapAtMaxGames();
  if (!MakeAndListGames()) return;
  console::Locate(console::kMessageRow, 1);
  console::Print(console::CentreText("Done. Press any key to continue."));
  console::PauseOutput();
}

}  // namespace generate
