/*
 * Prompts for a line, echoes it as it is typed and returns it as text or as a number. ReadNumber
 * and ReadText both go through Entry, which notes where the prompt began and then lets TypeLine
 * edit the line; ReadNumber repeats the prompt until ParseNumber accepts the reply. All of it
 * works on the current Pc, so one must be in use, except for ParseNumber, which needs only its
 * text.
 */
#include "platform/line_entry.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/keyboard.h"
#include "platform/pc.h"

namespace platform {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The cell that holds the last typed character.
Position LastTyped(const TextScreen& screen) {
  const Position at = screen.Cursor();
  // With a wrap pending the cursor still stands on the cell just filled. Otherwise that cell is
  // one to the left or, from column 1 of row 5, the last column of row 4.
  if (screen.Pending()) return at;
  if (at.column > 1) return {at.row, at.column - 1};
  return {at.row - 1, TextScreen::kColumns};
}

void EraseLastTyped(TextScreen& screen) {
  const Position at = LastTyped(screen);
  // The character has scrolled off the top: there is no cell left to blank.
  if (at.row < 1) return;
  screen.Locate(at.row, at.column);
  screen.Print(" ");
  // Printing the blank moved the cursor on, so it is set back.
  screen.Locate(at.row, at.column);
}

// Reads the typed line, echoing it at the cursor; Backspace takes back the
// last character, Esc the whole line.
std::string TypeLine() {
  Pc& pc = ThePc();
  const bool wasVisible = pc.screen.CursorVisible();
  pc.screen.SetCursorVisible(true);
  std::string line;
  for (;;) {
    const std::string key = pc.keyboard.WaitForEntry();
    if (keys::IsExtended(key)) continue;
    const char c = key[0];
    if (c == keys::kEnter || c == '\n') break;
    if (c == keys::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastTyped(pc.screen);
      }
    } else if (c == keys::kEscape) {
      while (!line.empty()) {
        line.pop_back();
        EraseLastTyped(pc.screen);
      }
    } else if (static_cast<unsigned char>(c) >= ' ' && line.size() < kLongestEntry) {
      line += c;
      pc.screen.Print(key);
    }
  }
  pc.screen.SetCursorVisible(wasVisible);
  return line;
}

std::string Entry(std::string_view prompt, bool questionMark, EntryForm form) {
  Pc& pc = ThePc();
  TextScreen& screen = pc.screen;
  // Noted before printing, since a long prompt may itself wrap or scroll.
  pc.lastPrompt = {screen.Row(), screen.Scrolls()};
  screen.Print(prompt);
  if (questionMark) screen.Print("? ");
  std::string line = TypeLine();
  if (form == EntryForm::normal) screen.EndLine();
  return line;
}

}  // namespace

std::optional<float> ParseNumber(std::string_view text) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  skipBlanks();
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
  }
  if (digits == 0) {
    // A lone "-" or "." is refused.
    skipBlanks();
    // Only the empty reply (blanks at most) stands for 0.
    if (number.empty() && i == text.size()) return 0.0F;
    return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // strtod knows no D exponent, so "1D3" is passed on as "1e3" and gives 1000.
    number += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) number += text[i++], ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  skipBlanks();
  if (i != text.size()) return std::nullopt;
  const double value = std::strtod(number.c_str(), nullptr);
  // Tested as a double, before the cast: "1E39" is finite here but too large for a float, and
  // "1E999" is already infinite.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

float ReadNumber(std::string_view prompt, EntryForm form) {
  TextScreen& screen = ThePc().screen;
  for (;;) {
    const std::string line = Entry(prompt, true, form);
    if (const std::optional<float> value = ParseNumber(line)) return *value;
    // In this form Entry left the cursor on the typed line.
    if (form == EntryForm::staying) screen.EndLine();
    screen.Print("Redo from start");
    screen.EndLine();
  }
}

std::string ReadText(std::string_view prompt, bool questionMark, EntryForm form) {
  return Entry(prompt, questionMark, form);
}

int LastEntryRow() {
  const Pc& pc = ThePc();
  const PromptPlace& lastPrompt = pc.lastPrompt;
  // A prompt on row 20 stands on row 17 after three scrolls; from 20 scrolls on it has left the
  // screen and row 1 is given.
  const std::uint64_t scrolled = pc.screen.Scrolls() - lastPrompt.scrolls;
  return scrolled >= static_cast<std::uint64_t>(lastPrompt.row)
             ? 1
             : lastPrompt.row - static_cast<int>(scrolled);
}

}  // namespace platform
