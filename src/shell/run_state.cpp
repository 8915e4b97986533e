#include "shell/console.h"

namespace shell {

RunStateRecord RunState;

}  // namespace shell
