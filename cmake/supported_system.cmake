# SPDX-License-Identifier: MIT
# Tirvo's calls are Linux's and the GNU C library's (pidfd_open, statfs,
# posix_spawn's extensions): elsewhere the configure stops at once and says
# so in one line.
include(CheckCXXSourceCompiles)

function(tirvo_require_linux_with_glibc)
  set(why "Tirvo runs on Linux with the GNU C library")
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(FATAL_ERROR "${why}; this system is ${CMAKE_SYSTEM_NAME}.")
  endif()
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("#include <cstddef>
#ifndef __GLIBC__
#error not the GNU C library
#endif
int main() { return 0; }" TIRVO_GLIBC)
  if(NOT TIRVO_GLIBC)
    message(FATAL_ERROR "${why}; this system is Linux with another C library.")
  endif()
endfunction()
