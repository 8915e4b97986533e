// SPDX-License-Identifier: MIT
#pragma once
// Lists of games on the screen or the printer, through the output channel.

#include <string_view>

namespace listing {

// Asks for screen or printer, opens the output channel there and writes the
// heading; the cursor is then on row 25, column 1.
void OpenListing();
// Ends the listing: a printed one is handed to the spooler and waited for,
// so that what the screen says next is what the spooler did. False when the
// printer failed; the player has then been told and has pressed a key.
bool FinishListing();
// One game centred, with at most two of its leading blanks dropped; on the
// screen a key pressed meanwhile pauses the list.
void WriteGameLine(std::string_view game);
// One keyboard poll after a listed line, or while the next line is searched
// for: on the screen a waiting key pauses the list; on the printer it is
// taken and ignored.
void PauseIfKeyPressed();

}  // namespace listing
