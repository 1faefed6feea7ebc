# SPDX-License-Identifier: MIT
# cmake -DSOURCE_ROOT=<checkout> -DWORK=<empty folder> -P LicenceLines.cmake
# The licence check on a small tree: it names each source, script and CMake
# file without the line and no data file; --add puts the line first, or
# second after a "#!" line, keeps the rest byte for byte and changes nothing
# when run again; then the check passes.

set(check ${SOURCE_ROOT}/tools/check-spdx.sh)
set(cpp_line "// SPDX-License-Identifier: MIT\n")
set(hash_line "# SPDX-License-Identifier: MIT\n")

# name|content|content after --add (no semicolons: they would split the lists)
set(sources
  "Panel.cpp|#include <cstdio>\n|${cpp_line}#include <cstdio>\n"
  "sub/Panel.h|#pragma once\n|${cpp_line}#pragma once\n"
  "tool.c|#define X 1\n|${cpp_line}#define X 1\n"
  "CMakeLists.txt|project(probe)\n|${hash_line}project(probe)\n"
  "sub/Rules.cmake|set(a 1)\n|${hash_line}set(a 1)\n"
  "draw.py|\"\"\"Draws.\"\"\"\n|${hash_line}\"\"\"Draws.\"\"\"\n"
  "run.sh|#!/bin/sh\necho hi\n|#!/bin/sh\n${hash_line}echo hi\n"
  "ci-entry|#!/usr/bin/env bash\nexec true\n|#!/usr/bin/env bash\n${hash_line}exec true\n")
set(data
  "Version.h.in|#pragma once\n"
  "kestrapad.desktop|[Desktop Entry]\n"
  "Kestrapad.ini|[Position]\n"
  "packages.txt|cmake\n"
  "notes.md|# Notes\n")
set(marked
  "Marked.cpp|${cpp_line}#define Y 2\n"
  "marked.sh|#!/bin/sh\n${hash_line}true\n")

function(write_files)
  foreach(item ${ARGN})
    string(REPLACE "|" ";" fields "${item}")
    list(GET fields 0 name)
    list(GET fields 1 content)
    file(WRITE ${WORK}/${name} "${content}")
  endforeach()
endfunction()

function(run_check result output)
  execute_process(COMMAND ${check} ${ARGN} ${WORK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/sub)
write_files(${sources} ${data} ${marked})

run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "files without the line passed the check:\n${output}")
endif()
foreach(item ${sources})
  string(REPLACE "|" ";" fields "${item}")
  list(GET fields 0 name)
  if(NOT output MATCHES "\n  ${name}\n")
    message(FATAL_ERROR "${name} lacks the line but is not named:\n${output}")
  endif()
endforeach()
foreach(item ${data} ${marked})
  string(REPLACE "|" ";" fields "${item}")
  list(GET fields 0 name)
  if(output MATCHES "\n  ${name}\n")
    message(FATAL_ERROR "${name} is named although it needs no line or has it:\n${output}")
  endif()
endforeach()

foreach(round first second)
  run_check(result output --add)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${round} --add failed:\n${output}")
  endif()
  foreach(item ${sources} ${data} ${marked})
    string(REPLACE "|" ";" fields "${item}")
    list(GET fields 0 name)
    list(POP_BACK fields expected)
    file(READ ${WORK}/${name} content)
    if(NOT content STREQUAL expected)
      message(FATAL_ERROR "after the ${round} --add ${name} holds\n${content}\ninstead of\n${expected}")
    endif()
  endforeach()
endforeach()

run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed after --add:\n${output}")
endif()
