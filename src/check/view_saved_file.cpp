#include "check/view_saved_file.h"

#include "check/open_saved_file.h"
#include "check/saved_games.h"
#include "console/console.h"
#include "generate/listing.h"

namespace check {

namespace {

void ListSavedGames() {
  ReadHeading();
  generate::OpenListing();
  while (std::optional<std::string_view> game = NextGame()) generate::WriteGameLine(*game);
}

bool AskRepeat() {
  console::EndLine();
  console::Locate(console::kMessageRow, 1);
  console::Print(console::CentreText("<R>epeat output       <Q>uit"));
  return console::GetKeyAmong("rq") == "r";
}

}  // namespace

void ViewSavedFile() {
  OpenSavedFile(kAnyName);
  ListSavedGames();
  while (AskRepeat()) {
    // The listing is finished: a printed one goes to the spooler even if
    // the player then quits at the name entry.
    console::RunState.outputChannel.Close();
    ReopenSavedFile();
    ListSavedGames();
  }
}

}  // namespace check
