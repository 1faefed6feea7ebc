# SPDX-License-Identifier: MIT
# cmake -DSOURCE_ROOT=<checkout> -DWORK=<empty folder> -DOLD_VERSION=<project version>
#       -DGENERATOR=<CMake generator> -P OneVersion.cmake
# A copy of the project with another version in its project() line, configured
# and with its packaged texts built: the program's sources and their configured
# header, the help file, the manual page, the metainfo, the package's changelog
# and control data all carry the new version, and none the old.

set(new_version 7.42)
if(NOT OLD_VERSION OR OLD_VERSION STREQUAL new_version)
  message(FATAL_ERROR "OLD_VERSION must be the project's version, not '${OLD_VERSION}'")
endif()
string(REPLACE "." "\\." old_pattern "${OLD_VERSION}")
# The old version as a whole number, not a part of another (0.10 is in 10.10.1).
set(old_pattern "(^|[^0-9.])${old_pattern}($|[^0-9])")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB top_entries RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
foreach(entry IN LISTS top_entries)
  if(NOT entry MATCHES "^(build.*|\\.git.*|\\.cache)$")
    file(COPY ${SOURCE_ROOT}/${entry} DESTINATION ${WORK}/source)
  endif()
endforeach()
set(top ${WORK}/source/CMakeLists.txt)
file(READ ${top} text)
string(REGEX REPLACE "(project\\([A-Za-z]+ VERSION )[0-9.]+" "\\1${new_version}" changed "${text}")
if(changed STREQUAL text)
  message(FATAL_ERROR "no project() version to change in ${top}")
endif()
file(WRITE ${top} "${changed}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the copy with version ${new_version} did not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target manual_page package_changelog
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the packaged texts of version ${new_version} did not build:\n${out}")
endif()

# file: what must name the new version; each text is read whole (the .gz files
# as the build compressed them from these very files).
set(built
  platform/services/ProgramVersion.h
  app/Kestrapad.hlp
  resources/kestrapad.1
  resources/kestrapad.metainfo.xml
  packaging/changelog
  CPackConfig.cmake)
foreach(name IN LISTS built)
  file(READ ${WORK}/build/${name} content)
  string(FIND "${content}" "${new_version}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} of the build does not name the version ${new_version}")
  endif()
  if(content MATCHES "${old_pattern}")
    message(FATAL_ERROR "${name} of the build still names the old version ${OLD_VERSION}: '${CMAKE_MATCH_0}'")
  endif()
endforeach()

# The program's own texts come from its sources: none may hold the old version
# written out by hand.
file(GLOB_RECURSE program_sources ${WORK}/source/app/* ${WORK}/source/panel/* ${WORK}/source/dialogs/*
     ${WORK}/source/platform/* ${WORK}/source/resources/* ${WORK}/source/model/* ${WORK}/source/packaging/*)
foreach(path IN LISTS program_sources)
  if(path MATCHES "\\.(bmp|png|svg)$")
    continue()
  endif()
  file(STRINGS ${path} lines REGEX "${old_pattern}")
  if(lines)
    message(FATAL_ERROR "${path} holds the old version ${OLD_VERSION} by hand: ${lines}")
  endif()
endforeach()
