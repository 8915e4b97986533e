// SPDX-License-Identifier: MIT
#include "platform/pc/line_entry.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/pc/keyboard.h"
#include "platform/pc/pc.h"

namespace platform {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Shows the cursor while a line is typed and leaves it as it was however the
// entry ends: Enter, a break key, a failure or the program's end unwinding.
class CursorShown {
 public:
  explicit CursorShown(TextScreen& screen) : screen_(screen), wasVisible_(screen.CursorVisible()) {
    screen_.SetCursorVisible(true);
  }
  ~CursorShown() { screen_.SetCursorVisible(wasVisible_); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  TextScreen& screen_;
  bool wasVisible_;
};

// The line being typed, as it stands on the screen: its characters fill the
// cells one after another from where the entry began, wrap at column 80 onto
// the next row, and move up with every scroll of the page.
class TypedLine {
 public:
  explicit TypedLine(TextScreen& screen)
      : screen_(screen), scrollsAtStart_(screen.Scrolls()), start_(CellNumber(screen)) {}

  const std::string& Text() const { return text_; }

  void Type(char c) {
    if (text_.size() == kLongestEntry) return;
    const bool atEnd = cursor_ == text_.size();
    // Typed in the middle, the tail is written again one cell on; the cell
    // it gains is written by the printing rules, as typing at the end does.
    if (!atEnd) Locate(cursor_);
    text_.insert(cursor_, 1, c);
    screen_.Print(std::string_view(text_).substr(cursor_));
    ++cursor_;
    if (!atEnd) PlaceCursor();
  }

  void Delete() {
    if (cursor_ < text_.size()) Erase(cursor_);
  }
  void Backspace() {
    if (cursor_ > 0) Erase(cursor_ - 1);
  }

  void Clear() {
    if (text_.empty()) return;
    Locate(0);
    screen_.Print(std::string(text_.size(), ' '));
    text_.clear();
    cursor_ = 0;
    PlaceCursor();
  }

  void Left() {
    if (cursor_ > 0) MoveTo(cursor_ - 1);
  }
  void Right() {
    if (cursor_ < text_.size()) MoveTo(cursor_ + 1);
  }
  void Home() { MoveTo(0); }
  void End() { MoveTo(text_.size()); }

 private:
  // Cells counted across the rows from row 1, column 1; a cursor pending
  // after column 80 stands for the first cell of the next row.
  static int CellNumber(const TextScreen& screen) {
    const Position at = screen.Cursor();
    return (at.row - 1) * TextScreen::kColumns + (at.column - 1) + (screen.Pending() ? 1 : 0);
  }

  Position Cell(std::size_t index) const {
    const auto scrolled = static_cast<int>(screen_.Scrolls() - scrollsAtStart_);
    const int number = start_ + static_cast<int>(index) - scrolled * TextScreen::kColumns;
    return {number / TextScreen::kColumns + 1, number % TextScreen::kColumns + 1};
  }

  void Locate(std::size_t index) { screen_.Locate(Cell(index)); }

  // The tail moves one cell back over the erased character and the cell it
  // frees is blanked; cells the line already covers never scroll the page.
  void Erase(std::size_t index) {
    text_.erase(index, 1);
    Locate(index);
    screen_.Print(text_.substr(index) + ' ');
    cursor_ = index;
    PlaceCursor();
  }

  void MoveTo(std::size_t index) {
    if (index == cursor_) return;
    cursor_ = index;
    PlaceCursor();
  }

  // At the end of the line the cursor stands as typing left it, right after
  // the last character. An empty line is moved to only once its first cell
  // has been written, so that cell is on the page.
  void PlaceCursor() {
    if (cursor_ < text_.size()) {
      Locate(cursor_);
    } else if (!text_.empty()) {
      screen_.PlaceAfter(Cell(text_.size() - 1));
    } else {
      Locate(0);
    }
  }

  TextScreen& screen_;
  std::uint64_t scrollsAtStart_;
  int start_;  // the cell of the first character when the entry began
  std::string text_;
  std::size_t cursor_ = 0;
};

// What an extended key does to the line: Ins, the Alt keys and the keys that
// do not edit are dropped.
void Edit(TypedLine& line, unsigned char scanCode) {
  switch (scanCode) {
    case keys::kScanLeft:
      line.Left();
      break;
    case keys::kScanRight:
      line.Right();
      break;
    case keys::kScanHome:
      line.Home();
      break;
    case keys::kScanEnd:
      line.End();
      break;
    case keys::kScanDelete:
      line.Delete();
      break;
    default:
      break;
  }
}

// Reads the typed line, echoing it at the cursor, and leaves the cursor right
// after it. Nothing when Esc on an empty line cancels a cancellable entry.
std::optional<std::string> TypeLine(bool cancellable) {
  Pc& pc = ThePc();
  const CursorShown cursorShown(pc.screen);
  TypedLine line(pc.screen);
  for (;;) {
    const std::string key = pc.keyboard.WaitForEntry();
    // A character the console cannot hold is refused aloud, so that the line
    // holds exactly what it shows.
    if (key == keys::Extended(keys::kScanUnholdable)) {
      pc.host.Beep();
      continue;
    }
    if (keys::IsExtended(key)) {
      Edit(line, static_cast<unsigned char>(key[1]));
      continue;
    }
    const char c = key[0];
    if (c == keys::kEnter || c == '\n') break;
    if (c == keys::kBackspace) {
      line.Backspace();
    } else if (c == keys::kEscape) {
      if (cancellable && line.Text().empty()) return std::nullopt;
      line.Clear();
    } else if (static_cast<unsigned char>(c) >= ' ') {
      line.Type(c);
    }
  }
  line.End();
  return line.Text();
}

std::optional<std::string> Entry(std::string_view prompt, bool questionMark, EntryForm form,
                                 bool cancellable) {
  Pc& pc = ThePc();
  TextScreen& screen = pc.screen;
  pc.lastPrompt = {screen.Row(), screen.Scrolls()};
  screen.Print(prompt);
  if (questionMark) screen.Print("? ");
  std::optional<std::string> line = TypeLine(cancellable);
  if (line && form == EntryForm::normal) screen.EndLine();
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
    skipBlanks();
    // Only the empty reply (blanks at most) stands for 0.
    if (number.empty() && i == text.size()) return 0.0F;
    return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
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
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

float ReadNumber(std::string_view prompt, EntryForm form) {
  TextScreen& screen = ThePc().screen;
  for (;;) {
    const std::string line = *Entry(prompt, true, form, false);
    if (const std::optional<float> value = ParseNumber(line)) return *value;
    if (form == EntryForm::staying) screen.EndLine();
    screen.Print("Redo from start");
    screen.EndLine();
  }
}

std::string ReadText(std::string_view prompt, bool questionMark, EntryForm form) {
  return *Entry(prompt, questionMark, form, false);
}

std::optional<std::string> ReadCancellableText(std::string_view prompt, EntryForm form) {
  return Entry(prompt, false, form, true);
}

int LastEntryRow() {
  const Pc& pc = ThePc();
  const PromptPlace& lastPrompt = pc.lastPrompt;
  const std::uint64_t scrolled = pc.screen.Scrolls() - lastPrompt.scrolls;
  return scrolled >= static_cast<std::uint64_t>(lastPrompt.row)
             ? 1
             : lastPrompt.row - static_cast<int>(scrolled);
}

}  // namespace platform
