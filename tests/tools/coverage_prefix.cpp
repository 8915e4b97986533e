// SPDX-License-Identifier: MIT
// Linked into every program of a coverage build. Each program writes its
// counts under a prefix of its own, $TIRVO_GCOV_ROOT/<program>: no program
// merges its counts into files that another is writing, or that a program
// killed on purpose (the save loop) left half-written. A run under a
// file-size limit (a test of a full disk) could leave its files cut short:
// its counts go beside the root, to <root>.limited/<program>, and stay out of
// the report. gcov reads GCOV_PREFIX when the program ends; children set
// their own.

#include <errno.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <string>

namespace {

bool FileSizeLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

[[gnu::constructor]] void CountUnderThisProgramsPrefix() {
  const char* root = getenv("TIRVO_GCOV_ROOT");
  if (root == nullptr || *root == '\0') return;
  const std::string prefix =
      std::string(root) + (FileSizeLimited() ? ".limited/" : "/") + program_invocation_short_name;
  setenv("GCOV_PREFIX", prefix.c_str(), 1);
}

}  // namespace
