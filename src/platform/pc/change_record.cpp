// SPDX-License-Identifier: MIT
#include "platform/pc/change_record.h"

#include <algorithm>

namespace platform {

// A row, then its first and last changed columns, as the console names cells.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void ChangeRecord::MarkPart(int row, int first, int last) {
  ColumnSpan& span = spans_[static_cast<std::size_t>(row - 1)];
  if (RowChanged(row)) {
    span = {std::min(span.first, first), std::max(span.last, last)};
  } else {
    span = {first, last};
    rows_ |= Bit(row);
  }
}

}  // namespace platform
