// SPDX-License-Identifier: MIT
#pragma once
// The helpers every dialogue stands on, in one include.

#include "console/all_files.h"
#include "console/centre_text.h"
#include "console/console_writes.h"
#include "console/entries.h"
#include "console/failures.h"
#include "console/get_key.h"
#include "console/message_row.h"
#include "console/number_text.h"
#include "console/pause_output.h"
#include "console/pc_services.h"
#include "console/questions.h"
#include "console/run_state.h"
