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
  // Rows and columns from 1: the columns `first` to `last` of `row`. A row
  // already changed whole (a scroll moved it) takes nothing more, so that
  // a listing's prints between two drawings cost one test each.
  void MarkSpan(int row, int first, int last) {
    if ((whole_ & Bit(row)) == 0) MarkPart(row, first, last);
  }
  // Every cell of the rows `first` to `last`.
  void MarkRows(int first, int last) {
    const std::uint32_t rows = (Bit(last) << 1) - Bit(first);
    whole_ |= rows;
    rows_ |= rows;
  }
  void MarkAll() { MarkRows(1, kPageRows); }
  void Clear() { rows_ = whole_ = 0; }

  bool Any() const { return rows_ != 0; }
  bool RowChanged(int row) const { return (rows_ & Bit(row)) != 0; }
  // The changed columns of a changed row.
  ColumnSpan Span(int row) const {
    if ((whole_ & Bit(row)) != 0) return {1, kPageColumns};
    return spans_[static_cast<std::size_t>(row - 1)];
  }

 private:
  static std::uint32_t Bit(int row) { return std::uint32_t{1} << (row - 1); }
  void MarkPart(int row, int first, int last);

  static_assert(kPageRows < 32, "one bit a row, and one to spare for a mask");
  std::uint32_t rows_ = 0;
  std::uint32_t whole_ = 0;                    // rows changed in all their columns
  std::array<ColumnSpan, kPageRows> spans_{};  // valid for the rows marked in part
};

}  // namespace platform
