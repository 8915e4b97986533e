// SPDX-License-Identifier: MIT
#pragma once
// Numbered failures: their codes, raising them, and the one table from the
// operating system's errors to them.

#include <string>

namespace platform {

// The number of a failure: a type of its own, so that an errno or any other
// int cannot pass for one. The empty code is no failure.
class FailureCode {
 public:
  constexpr FailureCode() = default;
  constexpr explicit FailureCode(int number) : number_(number) {}
  constexpr int Number() const { return number_; }
  constexpr explicit operator bool() const { return number_ != 0; }
  constexpr bool operator==(const FailureCode&) const = default;

 private:
  int number_ = 0;
};

// Why a failure arose, where its code alone leaves that open: a code keeps
// the one meaning the table gives it, and the reason says more.
enum class Reason { ofTheCode, writeProtected, directory, kernelFileSystem };

// A numbered failure of an operation; `line` is the source line that raised
// it. `detail` is what the device itself said, in code page 437, where it
// said something.
struct Failure {
  FailureCode code;
  int line;
  std::string detail = {};
  Reason reason = Reason::ofTheCode;
};

// What refused an operation that returns its failure instead of raising it:
// the code and its reason. None is success.
struct Refusal {
  // From a code alone: a refusal whose reason is the code's own.
  constexpr Refusal(FailureCode refused = {}, Reason why = Reason::ofTheCode)
      : code(refused), reason(why) {}
  constexpr explicit operator bool() const { return static_cast<bool>(code); }
  FailureCode code;
  Reason reason;
};

[[noreturn]] void Raise(FailureCode code, int line = __builtin_LINE());
[[noreturn]] void Raise(FailureCode code, std::string detail, int line = __builtin_LINE());
[[noreturn]] void Raise(Refusal refusal, int line = __builtin_LINE());

// Failure codes the platform raises itself.
namespace failure {
inline constexpr FailureCode kNone{};
inline constexpr FailureCode kIllegalFunctionCall{5};
inline constexpr FailureCode kOverflow{6};
inline constexpr FailureCode kOutOfMemory{7};
inline constexpr FailureCode kDivisionByZero{11};
inline constexpr FailureCode kDeviceFault{25};
// A channel used while closed: a fault of the program, which no input
// can cause, so it is never taken for a name the player left empty.
inline constexpr FailureCode kInternalError{51};
inline constexpr FailureCode kBadFileName{52};
inline constexpr FailureCode kFileNotFound{53};
inline constexpr FailureCode kDeviceIoError{57};
inline constexpr FailureCode kDiskFull{61};
inline constexpr FailureCode kBadFileNameSyntax{64};
inline constexpr FailureCode kTooManyFiles{67};
inline constexpr FailureCode kDeviceUnavailable{68};
inline constexpr FailureCode kPermissionDenied{70};
inline constexpr FailureCode kPathFileAccess{75};
inline constexpr FailureCode kPathNotFound{76};
}  // namespace failure

enum class Access { reading, writing };

// The one table from the operating system's errors to failure codes.
FailureCode FailureForErrno(int error, Access access);

// Float to integer conversions that cannot go wrong: out of range is
// failure::kOverflow.
int CheckedInt(double value, int line = __builtin_LINE());

}  // namespace platform
