#pragma once
// The run-wide state and the console helpers every dialogue uses.

#include <array>
#include <string>
#include <string_view>

#include "platform/channels.h"
#include "platform/text_screen.h"

namespace shell {

// The run-wide values that a restart sets back to zero or empty.
struct RunValues {
  int page = 0;     // the page dialogues work on: 1, or 0 on a single-page display
  std::string key;  // the last key read
  std::string numberField;
  std::string gameText;
  std::array<std::string, 11> gameNumbers{};  // positions 1 to pickCount
  std::array<std::string, 101> games{};       // slots 1 to gamesWanted
  bool toScreen = false;
  std::string fileName;
  std::string combinationsText;
  std::array<std::string, 22> winningNumbers{};  // slots 1 to 21
  int winningCount = 0;
  float computerRating = 0;  // the generator's tally of near-duplicates
};

struct RunStateRecord : RunValues {
  platform::OutputChannel outputChannel;
  platform::InputChannel inputChannel;
};

extern RunStateRecord RunState;

inline constexpr int kYellow = 14;
inline constexpr int kBlue = 1;

// Waits for a letter or a digit; letters come back in lower case. The key is
// also left in RunState.key.
std::string GetKey();
// GetKey until the key is one of `choices`; every other key is passed over
// without a sound.
std::string GetKeyAmong(std::string_view choices);
// The text after floor((80 - length) / 2) blanks; failure 5 past 80 characters.
std::string CentreText(std::string_view text);
// Blanks from the cursor's column through column 79.
std::string BlankToLineEnd();
// A blank or a minus sign, then the digits; no trailing blank.
std::string NumberText(float value);
std::string NumberText(double value);

// The screen, as the dialogues write on it.
platform::TextScreen& Screen();
void Print(std::string_view text);
void EndLine();
void PrintLine(std::string_view text);
// A number as the console writes one: NumberText and a trailing blank.
void PrintNumber(float value);
void Locate(int row, int column);
void ClearPage();
void MoveToColumn(int column);
void Beep();

// The message row: the text centred on row 25, blanks to column 79, no line end.
void ShowMessageRow(std::string_view text);
// After an answer out of range: beep, blank the cursor's row through column
// 78, and put the cursor back at its column 1.
void ReAskOnSameRow();
// Echoes RunState.key and ends the line.
void EchoKey();

// What a yes/no question does with a key that is neither "y" nor "n".
enum class OtherKeys { beep, ignore };
// Writes the question, reads keys until "y" or "n", echoes it and returns it.
std::string AskYesNo(std::string_view question, OtherKeys otherKeys);

// Closes every open channel (normal flow: may raise).
void CloseAllFiles();
// Closes every open channel while unwinding: never raises, and nothing
// unfinished is kept.
void AbandonAllFiles();

// Two tones and "PAUSE ACTIVE" on row 1 until any key; the key is thrown away.
void PauseOutput();

}  // namespace shell
