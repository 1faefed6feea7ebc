# SPDX-License-Identifier: MIT
# cmake -DSOURCE_ROOT=<checkout> -DWORK=<empty folder> -P UnlistedSources.cmake
# A small project with the source-list check: a file that no target lists,
# in the folder or in a checked subfolder, must stop its configure by name;
# once every file is listed it must configure.

function(write_project folder)
  file(MAKE_DIRECTORY ${folder}/sub ${folder}/unchecked)
  file(WRITE ${folder}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include(${SOURCE_ROOT}/cmake/SourceLists.cmake)
add_custom_target(probe SOURCES Listed.cpp sub/Listed.h)
kestrapad_check_sources_listed(sub)
")
  foreach(file Listed.cpp sub/Listed.h unchecked/Elsewhere.cpp notes.txt)
    file(WRITE ${folder}/${file} "")
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureProbe.cmake)

file(REMOVE_RECURSE ${WORK})
write_project(${WORK})
configure(${WORK} result output)
if(NOT result EQUAL 0)
  fail("a project whose files are all listed did not configure" "${output}")
endif()

foreach(forgotten Forgotten.cpp sub/Forgotten.h tool.c)
  file(WRITE ${WORK}/${forgotten} "")
endforeach()
configure(${WORK} result output)
if(result EQUAL 0)
  fail("unlisted sources did not stop the configure" "${output}")
endif()
foreach(forgotten Forgotten.cpp sub/Forgotten.h tool.c)
  string(FIND "${output}" "${WORK}/${forgotten}" at)
  if(at EQUAL -1)
    fail("the unlisted ${forgotten} is not named" "${output}")
  endif()
endforeach()
foreach(quiet Listed.cpp sub/Listed.h unchecked/Elsewhere.cpp notes.txt)
  string(FIND "${output}" "${WORK}/${quiet}" at)
  if(NOT at EQUAL -1)
    fail("${quiet} is named although nothing is wrong with it" "${output}")
  endif()
endforeach()
