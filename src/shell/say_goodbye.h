// SPDX-License-Identifier: MIT
#pragma once
// The way out of the menu.

namespace shell {

// The farewell: the goodbye line on a blank page 0, and the program leaves.
[[noreturn]] void SayGoodbye();

}  // namespace shell
