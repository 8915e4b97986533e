# SPDX-License-Identifier: MIT
# What this C library offers, found by trying it rather than by its version:
# the platform code uses a fallback for each call that is missing.
include(CheckCXXSourceCompiles)
include(CheckCXXSymbolExists)

set(CMAKE_REQUIRED_QUIET ON)
# glibc 2.36 has the wrapper and its header (declared without C linkage);
# before, the system call alone.
check_cxx_source_compiles("extern \"C\" {
#include <sys/pidfd.h>
}
int main() { return pidfd_open(1, 0) < 0; }" TIRVO_HAVE_PIDFD_OPEN)
# glibc 2.34.
check_cxx_symbol_exists(posix_spawn_file_actions_addclosefrom_np "spawn.h"
  TIRVO_HAVE_SPAWN_ADDCLOSEFROM)
unset(CMAKE_REQUIRED_QUIET)

function(tirvo_use_system_features target)
  foreach(feature TIRVO_HAVE_PIDFD_OPEN TIRVO_HAVE_SPAWN_ADDCLOSEFROM)
    if(${feature})
      target_compile_definitions(${target} PRIVATE ${feature}=1)
    else()
      target_compile_definitions(${target} PRIVATE ${feature}=0)
    endif()
  endforeach()
endfunction()

# forkpty, for the tests and the benchmarks: in libutil before glibc 2.34.
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_symbol_exists(forkpty "pty.h" TIRVO_FORKPTY_IN_LIBC)
unset(CMAKE_REQUIRED_QUIET)
if(TIRVO_FORKPTY_IN_LIBC)
  set(TIRVO_PTY_LIBRARIES "")
else()
  set(TIRVO_PTY_LIBRARIES util)
endif()
