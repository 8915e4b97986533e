/*
 * Lists a saved file's games and repeats the listing for as long as the player presses R. A
 * listing reads the channel to its end, so the file is reopened before the next one starts again
 * from the heading.
 */
#include "check/view_saved_file.h"

#include "check/open_saved_file.h"
#include "check/saved_games.h"
#include "console/console.h"
#include "generate/listing.h"

namespace check {

void ListSavedGames() {
  ReadHeading();
  generate::OpenListing();
  while (std::optional<std::string_view> game = NextGame()) generate::WriteGameLine(*game);
  generate::FinishListing();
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
