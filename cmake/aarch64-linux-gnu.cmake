# SPDX-License-Identifier: MIT
# A build for 64-bit ARM with Debian's cross compiler and the arm64 libraries
# of the same system (multiarch): apt-get install crossbuild-essential-arm64,
# and after dpkg --add-architecture arm64, libncurses-dev:arm64 (and
# libgtest-dev:arm64 unless BUILD_TESTING is off).
#   cmake -S . -B build/cross-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# pkg-config's wrapper for the triplet reads the arm64 .pc files only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
