// SPDX-License-Identifier: MIT
#include "platform/files/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

#include "platform/files/system_calls.h"
#include "platform/pc/failure.h"

namespace platform {

namespace {

// Resolves a path one name at a time. The path becomes a queue of steps, and WalkPath opens each
// relative to the directory descriptor reached so far, without following links, then judges it by
// fstat on the descriptor it now holds. A link's target is split the same way and joins the front
// of the queue, so one loop serves links and plain names. When the queue runs out, the caller
// receives the last directory, the final name and, if it exists, the open file.
constexpr int kMostLinks = 40;  // as many as the kernel follows before ELOOP

FailureCode CodeFor(int error) {
  return FailureForErrno(error, Access::writing);
}

SystemCalls& Calls() {
  return TheSystemCalls();
}

// The names between the slashes; "." steps nowhere.
std::deque<std::string> Steps(const std::string& path) {
  // A trailing slash leaves no trace, "x/" and "x" both giving just x, so NamesADirectory has to
  // look at the text itself. ".." stays a step, which openat resolves.
  std::deque<std::string> steps;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string step = path.substr(start, end - start);
    if (!step.empty() && step != ".") steps.push_back(std::move(step));
    start = end + 1;
  }
  return steps;
}

Descriptor OpenStart(const std::string& path) {
  const char* start = !path.empty() && path.front() == '/' ? "/" : ".";
  return Descriptor(Calls().openat(AT_FDCWD, start, O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
}

bool MayFollow(const Descriptor& directory, const struct stat& link) {
  struct stat holder {};
  if (Calls().fstat(directory.Get(), &holder) != 0) return false;
  // Both bits are needed, as in mode 1777; under plain 0777 any link may be followed.
  const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == holder.st_uid;
}

// The link that `link` holds open (O_PATH), read from the descriptor itself.
FailureCode ReadLink(const Descriptor& link, std::string& target) {
  char bytes[PATH_MAX];
  const ssize_t length = Calls().readlinkat(link.Get(), "", bytes, sizeof bytes);
  if (length < 0) return CodeFor(errno);
  // Keeps the target non-empty, which WalkPath relies on when it calls front().
  if (length == 0) return CodeFor(ENOENT);
  // readlinkat does not report a cut target, so a full buffer counts as too long.
  if (static_cast<std::size_t>(length) == sizeof bytes) return CodeFor(ENAMETOOLONG);
  target.assign(bytes, static_cast<std::size_t>(length));
  return failure::kNone;
}

}  // namespace

bool NamesADirectory(std::string_view path) {
  return path == "." || path.ends_with("/") || path.ends_with("/.");
}

Refusal NotARegularFile(mode_t mode) {
  return {failure::kPathFileAccess, S_ISDIR(mode) ? Reason::directory : Reason::ofTheCode};
}

Refusal NotAFileName(const std::string& path) {
  const Descriptor named(Calls().open(path.c_str(), O_PATH | O_CLOEXEC, 0));
  struct stat status {};
  if (!named || Calls().fstat(named.Get(), &status) != 0) return failure::kPathFileAccess;
  return NotARegularFile(status.st_mode);
}

Refusal WalkPath(const std::string& path, WalkedPath& walked) {
  Descriptor directory = OpenStart(path);
  if (!directory) return CodeFor(errno);
  std::deque<std::string> steps = Steps(path);
  int links = 0;
  while (!steps.empty()) {
    const std::string name = std::move(steps.front());
    steps.pop_front();
    Descriptor step(
        Calls().openat(directory.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!step) {
      // Only the last name may be missing; it is then the name to create in the directory reached.
      if (errno != ENOENT || !steps.empty()) return CodeFor(errno);
      walked = {std::move(directory), name, false, {}, {}};
      return failure::kNone;
    }
    struct stat status {};
    if (Calls().fstat(step.Get(), &status) != 0) return CodeFor(errno);
    if (S_ISLNK(status.st_mode)) {
      // Counted over the whole walk: 40 links pass, the 41st fails, which also ends a link that
      // names itself.
      if (++links > kMostLinks) return CodeFor(ELOOP);
      if (!MayFollow(directory, status)) return failure::kPermissionDenied;
      std::string target;
      if (FailureCode code = ReadLink(step, target)) return code;
      std::deque<std::string> linked = Steps(target);
      // With l linking to x/y, "l/c" leaves c queued and becomes x, y, c. A relative target starts
      // from the link's own directory, as `directory` has not moved.
      steps.insert(steps.begin(), linked.begin(), linked.end());
      if (target.front() == '/') directory = OpenStart(target);
      if (!directory) return CodeFor(errno);
      // A link to "/" or "." names a directory.
      if (steps.empty()) return {failure::kPathFileAccess, Reason::directory};
      continue;
    }
    // The last step's type is not checked: a directory succeeds here too, so the caller must look
    // at the status.
    if (steps.empty()) {
      walked = {std::move(directory), name, true, status, std::move(step)};
      return failure::kNone;
    }
    if (!S_ISDIR(status.st_mode)) return CodeFor(ENOTDIR);
    directory = std::move(step);
  }
  // Nothing but slashes and dots: a directory.
  return {failure::kPathFileAccess, Reason::directory};
}

}  // namespace platform
