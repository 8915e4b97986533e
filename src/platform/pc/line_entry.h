// SPDX-License-Identifier: MIT
#pragma once
// The console's line entry: a prompt, a typed line shown while it is typed,
// Enter to end it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The normal form ends the line after Enter; the staying form leaves the
// cursor right after the typed text.
enum class EntryForm { normal, staying };

inline constexpr std::size_t kLongestEntry = 255;

// A number typed as optional blanks and sign, digits with an optional
// decimal point, an optional exponent with E or D, optional blanks. Empty
// text is 0. Anything else, or a value beyond the 32-bit range, is nothing.
std::optional<float> ParseNumber(std::string_view text);

// Writes the prompt and "? ", reads until the reply is a number ("Redo from
// start" and the same entry again otherwise).
float ReadNumber(std::string_view prompt, EntryForm form);

// Writes the prompt (and "? " when asked for) and reads one line of text.
std::string ReadText(std::string_view prompt, bool questionMark, EntryForm form);

// As ReadText without the question mark, but Esc on an empty line cancels
// the entry (nothing is returned); on a line with text it clears it.
std::optional<std::string> ReadCancellableText(std::string_view prompt, EntryForm form);

// The row on which the last entry's prompt stands now, however far the typed
// line reached and the page scrolled since (row 1 once it has scrolled off).
int LastEntryRow();

}  // namespace platform
