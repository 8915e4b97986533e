// SPDX-License-Identifier: MIT
#include "console/run_state.h"

namespace console {

RunStateRecord RunState;

}  // namespace console
