// SPDX-License-Identifier: MIT
#include "terminal_model.h"

#include <algorithm>

namespace bench {

namespace {

// Rebuilds a terminal screen from the bytes a program writes. Feed takes them one at a time
// through a state machine whose state lasts between calls, so a sequence may be cut anywhere. Text
// reaches Put, while a finished control sequence goes to Dispatch, which moves the cursor, erases,
// scrolls or changes the pen. All of this works on the grid screen_ points to, main or alternate;
// both share one cursor, pen and scrolling region. ScreenText reads the current grid back as
// UTF-8.
void AppendUtf8(std::string& text, char32_t glyph) {
  auto byte = [&text](std::uint32_t value) { text += static_cast<char>(value); };
  const auto code = static_cast<std::uint32_t>(glyph);
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

}  // namespace

// The scrolling region starts as the whole screen. Its bounds top_ and bottom_ are both inclusive,
// hence rows - 1.
TerminalModel::TerminalModel(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      main_(static_cast<std::size_t>(rows * columns)),
      alternate_(static_cast<std::size_t>(rows * columns)),
      screen_(&main_),
      bottom_(rows - 1) {}

// Cells lie row after row: with 5 columns, row 2, column 1 is index 11. The index is not checked,
// so callers must stay on the screen.
const Cell& TerminalModel::At(int row, int column) const {
  return (*screen_)[static_cast<std::size_t>(row * columns_ + column)];
}

Cell& TerminalModel::CellAt(int row, int column) {
  return (*screen_)[static_cast<std::size_t>(row * columns_ + column)];
}

std::string TerminalModel::RowText(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) AppendUtf8(text, At(row, column).glyph);
  return text;
}

std::string TerminalModel::ScreenText() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += RowText(row) + "\n";
  return text;
}

void TerminalModel::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::ground:
        Ground(byte);
        break;
      case State::escape:
        Escape(byte);
        break;
      case State::csi:
        Csi(byte);
        break;
      case State::osc:
        // The string's text is dropped. It ends at BEL or at ESC followed by a backslash; after
        // ESC any other byte goes back to dropping.
        if (byte == 0x07) state_ = State::ground;
        if (byte == 0x1B) state_ = State::oscEscape;
        break;
      case State::oscEscape:
        state_ = byte == '\\' ? State::ground : State::osc;
        break;
      case State::charset:
        // The byte that names the character set is swallowed; otherwise ESC ( B would print a B.
        state_ = State::ground;
        break;
    }
  }
}

void TerminalModel::Ground(unsigned char byte) {
  if (pendingBytes_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      pendingGlyph_ = (pendingGlyph_ << 6) | (byte & 0x3Fu);
      if (--pendingBytes_ == 0) Put(static_cast<char32_t>(pendingGlyph_));
      return;
    }
    // The glyph was cut short. A replacement character stands in for it, and the byte is then
    // handled afresh, so an ESC here still opens its sequence.
    pendingBytes_ = 0;
    Put(U'\uFFFD');
  }
  if (byte >= 0xC0) {
    pendingBytes_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    // The mask strips the length bits from the lead byte. For E2 95 90 two bytes are pending, 0x3F
    // >> 2 is 0x0F and leaves 2; the next two bytes make it 0x95, then 0x2550.
    pendingGlyph_ = byte & (0x3Fu >> pendingBytes_);
    return;
  }
  switch (byte) {
    case 0x1B:
      state_ = State::escape;
      return;
    case '\r':
      MoveTo(row_, 0);
      return;
    case '\n':
    case 0x0B:
    case 0x0C:
      // The column stays as it is, since only a carriage return resets it. A wrap still waiting
      // would move the next glyph down a second row.
      wrapPending_ = false;
      LineFeed();
      return;
    case 0x08:
      MoveTo(row_, column_ - 1);
      return;
    case '\t':
      // Tab stops stand every 8 columns: column 3 goes to 8, and column 8 to 16, but not past the
      // last column.
      MoveTo(row_, std::min(columns_ - 1, (column_ / 8 + 1) * 8));
      return;
  }
  if (byte >= 0x20 && byte != 0x7F && byte < 0x80) Put(byte);
}

void TerminalModel::Escape(unsigned char byte) {
  // Set first, so that an unknown sequence ends after this one byte; the cases that expect more
  // bytes set their own state.
  state_ = State::ground;
  switch (byte) {
    case '[':
      state_ = State::csi;
      parameters_.clear();
      privateMarker_ = 0;
      intermediate_ = 0;
      break;
    case ']':
      state_ = State::osc;
      break;
    case '(':
    case ')':
    case '*':
    case '+':
      state_ = State::charset;
      break;
    case '7':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case '8':
      MoveTo(savedRow_, savedColumn_);
      break;
    case 'D':
      LineFeed();
      break;
    case 'E':
      MoveTo(row_, 0);
      LineFeed();
      break;
    case 'M':
      ReverseIndex();
      break;
    default:
      break;  // keypad modes, resets: nothing on the screen
  }
}

void TerminalModel::Csi(unsigned char byte) {
  if (byte >= 0x40 && byte <= 0x7E) {
    values_.clear();
    std::string value;
    // The added semicolon flushes the last parameter. An empty one is stored as -1, so "5;;7"
    // gives 5, -1, 7, and no parameters at all give a single -1.
    for (char c : parameters_ + ";") {
      if (c == ';' || c == ':') {
        values_.push_back(value.empty() ? -1 : std::stoi(value));
        value.clear();
      } else {
        value += c;
      }
    }
    state_ = State::ground;
    Dispatch(static_cast<char>(byte));
  } else if (byte >= '0' && byte <= ';') {
    parameters_ += static_cast<char>(byte);
  } else if (byte >= '<' && byte <= '?') {
    privateMarker_ = static_cast<char>(byte);
  } else if (byte >= 0x20 && byte <= 0x2F) {
    intermediate_ = static_cast<char>(byte);
  } else {
    state_ = State::ground;
  }
}

int TerminalModel::Parameter(std::size_t index, int fallback) const {
  // Omitted, missing and zero parameters all take the fallback, so ESC[0A moves up one row just as
  // ESC[A does.
  if (index >= values_.size() || values_[index] <= 0) return fallback;
  return values_[index];
}

void TerminalModel::Dispatch(char final) {
  if (intermediate_ != 0) return;  // cursor styles and the like
  // A private marker gives the same final letter another meaning: without this return, ESC[>1m
  // would turn bold on.
  if (privateMarker_ != 0 && final != 'h' && final != 'l') return;
  const int n = Parameter(0, 1);
  switch (final) {
    case 'A':
      // The region's top stops the cursor only if it starts at or below it. With top_ at 2, moving
      // up 9 from row 4 ends on row 2, but from row 1 on row 0.
      MoveTo(std::max(row_ - n, row_ >= top_ ? top_ : 0), column_);
      break;
    case 'B':
      MoveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1), column_);
      break;
    case 'C':
      MoveTo(row_, column_ + n);
      break;
    case 'D':
      MoveTo(row_, column_ - n);
      break;
    case 'E':
      MoveTo(row_ + n, 0);
      break;
    case 'F':
      MoveTo(row_ - n, 0);
      break;
    case 'G':
    case '`':
      MoveTo(row_, n - 1);
      break;
    case 'd':
      MoveTo(n - 1, column_);
      break;
    case 'H':
    case 'f':
      MoveTo(n - 1, Parameter(1, 1) - 1);
      break;
    case 'J': {
      // An omitted mode arrives as -1 and counts as 0, erasing from the cursor to the end of the
      // screen.
      const int mode = std::max(0, values_.empty() ? 0 : values_[0]);
      if (mode == 0) {
        EraseCells(row_, column_, columns_ - 1);
        for (int r = row_ + 1; r < rows_; ++r) EraseCells(r, 0, columns_ - 1);
      } else if (mode == 1) {
        for (int r = 0; r < row_; ++r) EraseCells(r, 0, columns_ - 1);
        EraseCells(row_, 0, column_);
      } else {
        for (int r = 0; r < rows_; ++r) EraseCells(r, 0, columns_ - 1);
      }
      break;
    }
    case 'K': {
      const int mode = std::max(0, values_.empty() ? 0 : values_[0]);
      if (mode == 0) EraseCells(row_, column_, columns_ - 1);
      if (mode == 1) EraseCells(row_, 0, column_);
      if (mode == 2) EraseCells(row_, 0, columns_ - 1);
      break;
    }
    case 'X':
      EraseCells(row_, column_, std::min(columns_ - 1, column_ + n - 1));
      break;
    case '@':
      InsertCells(n);
      break;
    case 'P':
      DeleteCells(n);
      break;
    case 'L':
      // Inserting lines is a scroll that starts at the cursor's row, so rows above it and below
      // the region stay put. Outside the region no row moves.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, n);
      MoveTo(row_, 0);
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, n);
      MoveTo(row_, 0);
      break;
    case 'S':
      ScrollUp(top_, n);
      break;
    case 'T':
      ScrollDown(top_, n);
      break;
    case 'b':
      // Going through Put makes the copies wrap, scroll and take the current pen like typed text.
      for (int i = 0; i < n; ++i) Put(lastGlyph_);
      break;
    case 'r':
      // Rows count from 1 in the sequence: ESC[1;2r makes the region rows 0 to 1. A region of
      // fewer than two rows falls back to the whole screen.
      top_ = Parameter(0, 1) - 1;
      bottom_ = std::min(rows_ - 1, Parameter(1, rows_) - 1);
      if (top_ >= bottom_) {
        top_ = 0;
        bottom_ = rows_ - 1;
      }
      MoveTo(0, 0);
      break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u':
      MoveTo(savedRow_, savedColumn_);
      break;
    case 'm':
      SelectGraphics();
      break;
    case 'h':
      SetMode(true);
      break;
    case 'l':
      SetMode(false);
      break;
    default:
      break;  // reports and window operations change nothing on the screen
  }
}

void TerminalModel::SetMode(bool on) {
  // One sequence may switch several modes, so each value is looked at in turn.
  for (int mode : values_) {
    if (privateMarker_ == 0) {
      if (mode == 4) insertMode_ = on;
    } else if (privateMarker_ == '?') {
      if (mode == 7) autoWrap_ = on;
      if (mode == 1049 || mode == 1047 || mode == 47) SwitchScreen(on);
    }
  }
}

void TerminalModel::SelectGraphics() {
  if (values_.empty()) values_.push_back(0);
  // Values apply from left to right on top of the current pen: 0;1;93 resets it, turns bold on and
  // sets foreground 11.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const int p = std::max(0, values_[i]);
    if (p == 0) {
      pen_ = Cell{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 22) {
      pen_.bold = false;
    } else if (p >= 30 && p <= 37) {
      pen_.foreground = p - 30;
    } else if (p == 39) {
      pen_.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      pen_.background = p - 40;
    } else if (p == 49) {
      pen_.background = -1;
    } else if (p >= 90 && p <= 97) {
      pen_.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.background = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 1 < values_.size()) {
      // 38 and 48 own the values after them. 38;5;208 sets foreground 208, and the jump in i keeps
      // 5 and 208 from being read as attributes.
      int& colour = p == 38 ? pen_.foreground : pen_.background;
      if (values_[i + 1] == 5 && i + 2 < values_.size()) {
        colour = values_[i + 2];
        i += 2;
      } else if (values_[i + 1] == 2) {
        colour = -2;  // direct colour: not used by this terminal type
        i += 4;
      }
    }
  }
}

void TerminalModel::Put(char32_t glyph) {
  // A glyph in the last column leaves the cursor there; the wrap waits for the next glyph. So
  // filling the bottom right corner does not scroll the screen by itself.
  if (wrapPending_ && autoWrap_) {
    column_ = 0;
    LineFeed();
  }
  wrapPending_ = false;
  // This comes after the wrap, so that room is made on the row where the glyph lands.
  if (insertMode_) InsertCells(1);
  Cell& cell = CellAt(row_, column_);
  cell = pen_;
  cell.glyph = glyph;
  lastGlyph_ = glyph;
  if (column_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void TerminalModel::LineFeed() {
  // Only the region's bottom row scrolls. Below the region the cursor moves down and stops on the
  // last row.
  if (row_ == bottom_) {
    ScrollUp(top_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void TerminalModel::ReverseIndex() {
  wrapPending_ = false;
  if (row_ == top_) {
    ScrollDown(top_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

// Clamping keeps the cursor a valid index for CellAt, so callers may pass targets off the screen,
// such as column -1 for a backspace in column 0. A move also cancels a waiting wrap.
void TerminalModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrapPending_ = false;
}

// Rows `top` to the region's bottom move up by `count`; blank rows come in.
void TerminalModel::ScrollUp(int top, int count) {
  // Goes from the top down, so each source row is read before it is overwritten. A count as large
  // as the region blanks all of it.
  for (int r = top; r <= bottom_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      CellAt(r, c) = r + count <= bottom_ ? CellAt(r + count, c) : Blank();
    }
  }
}

void TerminalModel::ScrollDown(int top, int count) {
  // Goes from the bottom up, for the same reason as ScrollUp goes down.
  for (int r = bottom_; r >= top; --r) {
    for (int c = 0; c < columns_; ++c) {
      CellAt(r, c) = r - count >= top ? CellAt(r - count, c) : Blank();
    }
  }
}

// The terminal erases with the current background colour (bce).
Cell TerminalModel::Blank() const {
  Cell blank = pen_;
  blank.glyph = U' ';
  return blank;
}

void TerminalModel::EraseCells(int row, int from, int to) {
  for (int c = std::max(0, from); c <= to && c < columns_; ++c) CellAt(row, c) = Blank();
}

void TerminalModel::InsertCells(int count) {
  // Goes from right to left, so each cell is read before it is overwritten; cells pushed past the
  // last column are lost.
  for (int c = columns_ - 1; c >= column_; --c) {
    CellAt(row_, c) = c - count >= column_ ? CellAt(row_, c - count) : Blank();
  }
}

void TerminalModel::DeleteCells(int count) {
  for (int c = column_; c < columns_; ++c) {
    CellAt(row_, c) = c + count < columns_ ? CellAt(row_, c + count) : Blank();
  }
}

void TerminalModel::SwitchScreen(bool alternate) {
  // The cursor keeps its place on entry: after "abc" the next glyph lands in column 3 of the
  // emptied grid. The main grid is left untouched and shows again on return.
  if (alternate) {
    savedRow_ = row_;
    savedColumn_ = column_;
    screen_ = &alternate_;
    for (Cell& cell : alternate_) cell = Blank();
  } else {
    screen_ = &main_;
    MoveTo(savedRow_, savedColumn_);
  }
}

}  // namespace bench
