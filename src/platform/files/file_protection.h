// SPDX-License-Identifier: MIT
#pragma once
// What protects a file beyond its mode: its access ACL and its extended
// attributes, carried from a file to the one that replaces it.

#include <string_view>

namespace platform {

// Gives `to` the access ACL and the user attributes of `from`, and its
// security and trusted attributes as far as this process may set them.
// `to` must already have its final mode: a later chmod would rewrite the
// ACL's mask. False when the ACL or a user attribute could not be carried
// (or an inherited ACL that `from` lacks could not be dropped): `to` would
// then protect less than `from` did. The attribute named `own` is left as
// `to` has it: it tells of `to` itself, not of what protects it.
bool CarryProtection(int from, int to, std::string_view own);

}  // namespace platform
