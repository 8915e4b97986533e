# SPDX-License-Identifier: MIT
# Read by cpack before it makes the package. Without SOURCE_DATE_EPOCH the
# package's files would be dated at the moment of the build; they are dated
# at the release, the changelog's top entry, so that every build of one
# source gives the same bytes. A SOURCE_DATE_EPOCH that is set is kept.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TIRVO_RELEASE_EPOCH}")
endif()
