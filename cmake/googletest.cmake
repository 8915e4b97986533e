# SPDX-License-Identifier: MIT
# GoogleTest's own package file first: it names the targets GTest::gtest and
# GTest::gtest_main, which CMake's FindGTest has only since 3.20.
find_package(GTest CONFIG QUIET)
if(NOT GTest_FOUND)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
