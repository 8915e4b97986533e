// SPDX-License-Identifier: MIT
#include "platform/pc/failure.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

void Raise(FailureCode code, int line) {
  throw Failure{code, line};
}

void Raise(FailureCode code, std::string detail, int line) {
  throw Failure{code, line, std::move(detail)};
}

void Raise(Refusal refusal, int line) {
  // The empty braces stand for the detail, which comes before the reason in Failure. Test the
  // refusal first: an empty one would be thrown too, with code 0.
  throw Failure{refusal.code, line, {}, refusal.reason};
}

FailureCode FailureForErrno(int error, Access access) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      // The same error differs by access: ENOENT is 53 for reading and 76 for writing.
      return access == Access::reading ? failure::kFileNotFound : failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return failure::kPermissionDenied;
    case EISDIR:
    case ELOOP:
      return failure::kPathFileAccess;
    case ENAMETOOLONG:
      return failure::kBadFileNameSyntax;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return access == Access::writing ? failure::kDiskFull : failure::kDeviceIoError;
    case EMFILE:
    case ENFILE:
      return failure::kTooManyFiles;
    case ENOMEM:
      return failure::kOutOfMemory;
    default:
      return failure::kDeviceIoError;
  }
}

// Callers never write `line`: the default argument takes it.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
int CheckedInt(double value, int line) {
  // The test is negated so that NaN, for which both comparisons are false, also raises. The limits
  // apply before truncation: 2147483647.5 overflows. Without this check, the cast of a value out
  // of range would be undefined.
  if (!(value >= static_cast<double>(std::numeric_limits<int>::min()) &&
        value <= static_cast<double>(std::numeric_limits<int>::max()))) {
    Raise(failure::kOverflow, line);
  }
  // The cast cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(value);
}

}  // namespace platform
