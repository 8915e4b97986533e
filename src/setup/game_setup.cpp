#include "setup/game_setup.h"

namespace setup {

GameSetupRecord GameSetup;

}  // namespace setup
