// SPDX-License-Identifier: MIT
#include "platform/files/file_protection.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/system_calls.h"

namespace platform {

namespace {

constexpr std::string_view kAccessAcl = "system.posix_acl_access";

enum class Need { required, wanted, ignored };

Need NeedOf(std::string_view name) {
  if (name == kAccessAcl || name.starts_with("user.")) return Need::required;
  if (name.starts_with("security.") || name.starts_with("trusted.")) return Need::wanted;
  return Need::ignored;  // a directory's default ACL and the like
}

// A file system without extended attributes has nothing to carry.
bool Unsupported(int error) {
  return error == ENOTSUP || error == ENOSYS;
}

// The names of `fd`'s attributes, each ending in a NUL; false on a failure.
bool ListNames(int fd, std::vector<char>& names) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = TheSystemCalls().flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (!Unsupported(errno)) return false;
      names.clear();
      return true;
    }
    names.resize(static_cast<std::size_t>(size));
    if (size == 0) return true;
    const ssize_t got = TheSystemCalls().flistxattr(fd, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: the list grew meanwhile
  }
  return false;
}

bool ReadValue(int fd, const char* name, std::vector<char>& value) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = TheSystemCalls().fgetxattr(fd, name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = TheSystemCalls().fgetxattr(fd, name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

bool Carry(int from, int to, const char* name) {
  std::vector<char> value;
  return ReadValue(from, name, value) &&
         TheSystemCalls().fsetxattr(to, name, value.data(), value.size(), 0) == 0;
}

}  // namespace

bool CarryProtection(int from, int to, std::string_view own) {
  std::vector<char> names;
  if (!ListNames(from, names)) return false;
  bool hadAcl = false;
  for (std::size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    const std::string_view view(name);
    at += view.size() + 1;
    hadAcl = hadAcl || view == kAccessAcl;
    if (view == own) continue;
    const Need need = NeedOf(view);
    if (need == Need::ignored) continue;
    if (!Carry(from, to, name) && need == Need::required) return false;
  }
  // A default ACL of the directory gave the new file entries the old lacked.
  if (!hadAcl && TheSystemCalls().fremovexattr(to, kAccessAcl.data()) != 0) {
    return errno == ENODATA || Unsupported(errno);
  }
  return true;
}

}  // namespace platform
