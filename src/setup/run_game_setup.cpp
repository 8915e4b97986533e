#include "setup/game_setup.h"

namespace setup {

// The setup dialogue comes with the game setup; until then the choice
// returns to the menu at once.
void RunGameSetup() {}

}  // namespace setup
