// SPDX-License-Identifier: MIT
#pragma once
// Single-key questions: yes or no, the echo of the key, asking again.

#include <string>
#include <string_view>

namespace console {

// After an answer out of range: beep, blank the cursor's row through column
// 78, and put the cursor back at its column 1.
void ReAskOnSameRow();
// Echoes RunState.key and ends the line.
void EchoKey();

// What a yes/no question does with a key that is neither "y" nor "n".
enum class OtherKeys { beep, ignore };
// Writes the question, reads keys until "y" or "n", echoes it and returns it.
std::string AskYesNo(std::string_view question, OtherKeys otherKeys);

}  // namespace console
