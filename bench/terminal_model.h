// SPDX-License-Identifier: MIT
#pragma once
// A small model of the terminal at the other end of a pseudo-terminal: the
// part of xterm's behaviour that ncurses uses for TERM=xterm-256color, enough
// to rebuild the screen from the bytes a program wrote.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct Cell {
  char32_t glyph = U' ';
  int foreground = -1;  // -1: the terminal's default colour
  int background = -1;
  bool bold = false;
  bool operator==(const Cell&) const = default;
};

class TerminalModel {
 public:
  TerminalModel(int rows, int columns);

  void Feed(std::string_view bytes);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Rows and columns from 0.
  const Cell& At(int row, int column) const;
  // One row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  // Every row as UTF-8, each followed by a line end.
  std::string ScreenText() const;
  const std::vector<Cell>& Cells() const { return *screen_; }

 private:
  enum class State { ground, escape, csi, osc, oscEscape, charset };

  void Ground(unsigned char byte);
  void Escape(unsigned char byte);
  void Csi(unsigned char byte);
  void Dispatch(char final);
  void SetMode(bool on);
  void SelectGraphics();

  void Put(char32_t glyph);
  void LineFeed();
  void ReverseIndex();
  void MoveTo(int row, int column);
  void ScrollUp(int top, int count);
  void ScrollDown(int top, int count);
  void EraseCells(int row, int from, int to);
  void InsertCells(int count);
  void DeleteCells(int count);
  void SwitchScreen(bool alternate);
  int Parameter(std::size_t index, int fallback) const;
  Cell& CellAt(int row, int column);
  Cell Blank() const;

  int rows_;
  int columns_;
  std::vector<Cell> main_;
  std::vector<Cell> alternate_;
  std::vector<Cell>* screen_;

  State state_ = State::ground;
  std::string parameters_;
  char privateMarker_ = 0;
  char intermediate_ = 0;
  std::vector<int> values_;
  std::uint32_t pendingGlyph_ = 0;
  int pendingBytes_ = 0;

  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  bool insertMode_ = false;
  bool autoWrap_ = true;
  int top_ = 0;
  int bottom_;
  Cell pen_;
  char32_t lastGlyph_ = U' ';
  int savedRow_ = 0;
  int savedColumn_ = 0;
};

}  // namespace bench
