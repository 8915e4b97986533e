#pragma once
// Numbered failures and the signals that unwind the program's flow.

#include <string>

namespace platform {

// A numbered failure of an operation; `line` is the source line that raised
// it. `detail` is what the device itself said, in code page 437, where it
// said something.
struct Failure {
  int code;
  int line;
  std::string detail = {};
};

[[noreturn]] void Raise(int code, int line = __builtin_LINE());
[[noreturn]] void Raise(int code, std::string detail, int line = __builtin_LINE());

// A break key (Ctrl+C, SIGINT) was taken at a key poll or wait.
struct BreakSignal {};

// The player asked to leave from where the program cannot take keys (a
// window too small for the screen): the program leaves through its farewell.
struct FarewellRequest {};

// The program leaves: the farewell, the untrapped-failure exit, or a
// terminating signal (`signal` != 0). `lastLine` stays readable in the shell;
// `status` is the exit status when no signal ends the program.
struct ProgramExit {
  std::string lastLine;
  int signal = 0;
  int status = 0;
};

// The exit status after the untrapped-failure line.
inline constexpr int kUntrappedStatus = 1;

// Failure codes the platform raises itself.
namespace failure {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kDeviceFault = 25;
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileNameSyntax = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
// A file that no one may write, refused even where the system would let
// this process write it (root).
inline constexpr int kWriteProtected = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

enum class Access { reading, writing };

// The one table from the operating system's errors to failure codes.
int FailureForErrno(int error, Access access);

// Float to integer conversions that cannot go wrong: out of range is failure 6.
int CheckedInt(double value, int line = __builtin_LINE());

}  // namespace platform
