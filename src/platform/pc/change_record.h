// SPDX-License-Identifier: MIT
#pragma once
// What of a page changed since it was last drawn: the rows, and in each the
// span of columns from the first to the last changed cell.

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kPageRows = 25;
inline constexpr int kPageColumns = 80;

struct ColumnSpan {
  int first;  // columns from 1, both included
  int last;
  bool operator==(const ColumnSpan&) const = default;
};

class ChangeRecord {
 public:
  // Rows and columns from 1: the columns `first` to `last` of `row`.
  void MarkSpan(int row, int first, int last);
  // Every cell of the rows `first` to `last`.
  void MarkRows(int first, int last);
  void MarkAll() { MarkRows(1, kPageRows); }
  void Clear() { rows_ = 0; }

  bool Any() const { return rows_ != 0; }
  bool RowChanged(int row) const { return (rows_ & Bit(row)) != 0; }
  // The changed columns of a changed row.
  ColumnSpan Span(int row) const { return spans_[static_cast<std::size_t>(row - 1)]; }

 private:
  static std::uint32_t Bit(int row) { return std::uint32_t{1} << (row - 1); }

  static_assert(kPageRows <= 32, "one bit a row");
  std::uint32_t rows_ = 0;
  std::array<ColumnSpan, kPageRows> spans_{};  // valid for the rows marked
};

}  // namespace platform
