# SPDX-License-Identifier: MIT
# An install folder of Tirvo's own, declared as GNUInstallDirs declares its
# CMAKE_INSTALL_<dir>: a PATH in the cache, relative to the prefix or
# absolute. A value set without a type (-DTIRVO_INSTALL_GAMESDIR=bin) is
# taken as given: left to set() with the type PATH, it would become a path
# under the folder cmake was started in.
function(tirvo_install_dir variable default description)
  get_property(type CACHE ${variable} PROPERTY TYPE)
  if(type STREQUAL "UNINITIALIZED")
    file(TO_CMAKE_PATH "${${variable}}" path)
    set_property(CACHE ${variable} PROPERTY TYPE PATH)
    set_property(CACHE ${variable} PROPERTY VALUE "${path}")
    set_property(CACHE ${variable} PROPERTY HELPSTRING "${description}")
  endif()
  set(${variable} "${default}" CACHE PATH "${description}")
endfunction()

# The whole path of the install folder `folder` under `prefix`, as
# GNUInstallDirs gives CMAKE_INSTALL_FULL_<dir>: an absolute folder as it is.
function(tirvo_full_install_dir result folder prefix)
  if(IS_ABSOLUTE "${folder}")
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "${prefix}/${folder}" PARENT_SCOPE)
  endif()
endfunction()
