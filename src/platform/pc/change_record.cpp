#include "platform/pc/change_record.h"

#include <algorithm>

namespace platform {

// Row before column, as the console names every cell; the screen's Position
// comes after this record, which the screen is made of.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void ChangeRecord::MarkCell(int row, int column) {
  ColumnSpan& span = spans_[static_cast<std::size_t>(row - 1)];
  if (RowChanged(row)) {
    span = {std::min(span.first, column), std::max(span.last, column)};
  } else {
    span = {column, column};
    rows_ |= Bit(row);
  }
}

void ChangeRecord::MarkRows(int first, int last) {
  for (int row = first; row <= last; ++row) {
    spans_[static_cast<std::size_t>(row - 1)] = {1, kPageColumns};
    rows_ |= Bit(row);
  }
}

}  // namespace platform
