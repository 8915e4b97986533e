// SPDX-License-Identifier: MIT
#pragma once
// The pause of a listing, and every "press any key".

namespace console {

// Waits for any key at all, Enter, Esc and the extended keys included, and
// throws it away: the wait of every "press any key" (a break key still
// unwinds).
void WaitForAnyKey();
// Two tones and "PAUSE ACTIVE" on row 1 until any key; the key is thrown away.
void PauseOutput();

}  // namespace console
