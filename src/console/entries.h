// SPDX-License-Identifier: MIT
#pragma once
// The console's line entries: numbers and texts typed after a prompt.

#include "platform/pc/line_entry.h"

namespace console {

using platform::EntryForm;
using platform::LastEntryRow;
using platform::ParseNumber;
using platform::ReadCancellableText;
using platform::ReadNumber;
using platform::ReadText;

}  // namespace console
