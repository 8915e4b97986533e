#include "check/check_steps.h"
#include "check/saved_file_dialogues.h"
#include "generate/listing.h"
#include "shell/console.h"

namespace check {

namespace {

void ListSavedGames() {
  ReadHeading();
  generate::OpenListing();
  while (std::optional<std::string> game = NextGame()) generate::WriteGameLine(*game);
}

bool AskRepeat() {
  shell::EndLine();
  shell::Locate(25, 1);
  shell::Print(shell::CentreText("<R>epeat output       <Q>uit"));
  return shell::GetKeyAmong("rq") == "r";
}

}  // namespace

void ViewSavedFile() {
  OpenSavedFile(kAnyName);
  ListSavedGames();
  while (AskRepeat()) {
    // The listing is finished: a printed one goes to the spooler even if
    // the player then quits at the name entry.
    shell::RunState.outputChannel.Close();
    ReopenSavedFile();
    ListSavedGames();
  }
}

}  // namespace check
