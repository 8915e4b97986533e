#pragma once
// The pause of a listing, and every "press any key".

namespace console {

// Two tones and "PAUSE ACTIVE" on row 1 until any key; the key is thrown away.
void PauseOutput();

}  // namespace console
