// SPDX-License-Identifier: MIT
#pragma once
// The wheel of key numbers.

namespace setup {

// The wheel of key numbers, one per zone of the number range.
void SetUpWheel();

}  // namespace setup
