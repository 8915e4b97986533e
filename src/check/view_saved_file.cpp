// SPDX-License-Identifier: MIT
#include "check/view_saved_file.h"

#include "check/open_saved_file.h"
#include "check/saved_games.h"
#include "console/console.h"
#include "listing/listing.h"

namespace check {

// Lists the games of a saved file and repeats while the player asks. ListSavedGames needs a
// freshly opened file, since the heading is read before the games; each repeat therefore reopens
// the file that the last listing read through.
void ListSavedGames() {
  ReadHeading();
  listing::OpenListing();
  while (std::optional<std::string_view> game = NextGame()) listing::WriteGameLine(*game);
  listing::FinishListing();
}

namespace {

bool AskRepeat() {
  console::EndLine();
  console::Locate(console::kMessageRow, 1);
  console::Print(console::CentreText("<R>epeat output       <Q>uit"));
  return console::GetKeyAmong("rq") == "r";
}

}  // namespace

void ViewSavedFile() {
  OpenSavedFile();
  ListSavedGames();
  while (AskRepeat()) {
    ReopenSavedFile();
    ListSavedGames();
  }
}

}  // namespace check
