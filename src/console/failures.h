// SPDX-License-Identifier: MIT
#pragma once
// The numbered failures and the unwinding signals, as the dialogues raise
// and catch them.

#include "platform/pc/failure.h"
#include "platform/pc/unwinding.h"

namespace console {

using platform::BreakSignal;
using platform::CheckedInt;
using platform::Failure;
using platform::FarewellRequest;
using platform::MenuSignal;
using platform::ProgramExit;
using platform::Raise;
using platform::RestartSignal;
namespace failure = platform::failure;

}  // namespace console
