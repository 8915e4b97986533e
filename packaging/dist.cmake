# The source release: the commit at HEAD as the folder TIRVO_DIST_NAME in the
# gzipped tarball TIRVO_DIST_FILE. git archive dates every entry at the
# commit and gzip -n adds no time of its own, so one commit always gives the
# same bytes. Run by `make dist` and by the package test:
#   cmake -DTIRVO_SOURCE_DIR=. -DTIRVO_DIST_NAME=tirvo-1.0.0 \
#         -DTIRVO_DIST_FILE=tirvo-1.0.0.tar.gz -P packaging/dist.cmake

foreach(variable TIRVO_SOURCE_DIR TIRVO_DIST_NAME TIRVO_DIST_FILE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "dist.cmake needs -D${variable}=...")
  endif()
endforeach()

find_program(TIRVO_GIT git)
if(NOT TIRVO_GIT)
  message(FATAL_ERROR "making the source release needs git (apt-get install git)")
endif()
# The checkout must be this tree's own: an unpacked tarball inside another
# checkout would otherwise release that one.
execute_process(
  COMMAND ${TIRVO_GIT} -C ${TIRVO_SOURCE_DIR} rev-parse --show-toplevel --verify HEAD^{commit}
  OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE refusal
  RESULT_VARIABLE failed)
# get_filename_component: file(REAL_PATH) is newer than cmake 3.18.
get_filename_component(source ${TIRVO_SOURCE_DIR} REALPATH)
set(top "")
if(NOT failed)
  string(REPLACE "\n" ";" answer "${answer}")
  list(GET answer 0 top)
  list(GET answer 1 commit)
endif()
if(NOT top STREQUAL source)
  message(FATAL_ERROR "${TIRVO_SOURCE_DIR} is not the top of a git checkout with a commit: "
    "the source release is made from the committed tree. ${refusal}")
endif()

# tar.umask 0022: entries are 0644 and 0755, not git's default 0664 and 0775.
execute_process(
  COMMAND ${TIRVO_GIT} -C ${TIRVO_SOURCE_DIR} -c tar.umask=0022
    archive --format=tar --prefix=${TIRVO_DIST_NAME}/ ${commit}
  COMMAND gzip -9n
  OUTPUT_FILE ${TIRVO_DIST_FILE}.part
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE ${TIRVO_DIST_FILE}.part)
  message(FATAL_ERROR "git archive | gzip -9n failed (exit statuses ${results})")
endif()
file(RENAME ${TIRVO_DIST_FILE}.part ${TIRVO_DIST_FILE})

execute_process(
  COMMAND ${TIRVO_GIT} -C ${TIRVO_SOURCE_DIR} status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changes)
if(changes)
  message(WARNING "The working tree has changes that are not committed; "
    "${TIRVO_DIST_FILE} holds the commit without them.")
endif()
message(STATUS "${TIRVO_DIST_FILE}: commit ${commit}")
