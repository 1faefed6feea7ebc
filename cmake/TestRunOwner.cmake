# SPDX-License-Identifier: MIT
# Which ctest run owns a build folder's test folders, for MakeTestFolders.cmake.
include_guard(GLOBAL)

# The name and the parent of a living process, from /proc/<pid>/stat ("pid (name) state ppid ...");
# an empty name for a process that has ended.
function(_kestrapad_process pid name parent)
  set(${name} "" PARENT_SCOPE)
  set(${parent} 0 PARENT_SCOPE)
  if(NOT EXISTS /proc/${pid}/stat)
    return()
  endif()
  file(READ /proc/${pid}/stat stat)
  if(NOT stat MATCHES "^[0-9]+ \\((.*)\\) ([A-Za-z]) ([0-9]+)")
    return()
  endif()
  set(found_name "${CMAKE_MATCH_1}")
  set(found_parent ${CMAKE_MATCH_3})
  if(NOT CMAKE_MATCH_2 MATCHES "[ZX]")  # a zombie has ended
    set(${name} "${found_name}" PARENT_SCOPE)
    set(${parent} ${found_parent} PARENT_SCOPE)
  endif()
endfunction()

# The pid of the ctest that runs this script: the nearest ancestor of that name (0: none).
function(kestrapad_test_run out)
  execute_process(COMMAND sh -c "echo $PPID" OUTPUT_VARIABLE pid OUTPUT_STRIP_TRAILING_WHITESPACE)
  _kestrapad_process(${pid} name pid)  # the shell's parent is this cmake
  while(pid GREATER 1)
    _kestrapad_process(${pid} name parent)
    if(name STREQUAL "ctest")
      set(${out} ${pid} PARENT_SCOPE)
      return()
    endif()
    set(pid ${parent})
  endwhile()
  set(${out} 0 PARENT_SCOPE)
endfunction()

# Stops with a message when another ctest that lives owns the folders; else makes `run` their owner.
function(kestrapad_claim_test_folders owner run)
  if(EXISTS "${owner}")
    file(READ "${owner}" other)
    string(STRIP "${other}" other)
    if(other MATCHES "^[0-9]+$" AND NOT other EQUAL run)
      _kestrapad_process(${other} name parent)
      if(name STREQUAL "ctest")
        get_filename_component(folder "${owner}" DIRECTORY)
        message(FATAL_ERROR "Another ctest run (pid ${other}) is using the test folders of ${folder}: "
                            "wait for it to end, or run the tests of another build folder.")
      endif()
    endif()
  endif()
  file(WRITE "${owner}" "${run}\n")
endfunction()

# Gives the folders up when `run` owns them.
function(kestrapad_release_test_folders owner run)
  if(EXISTS "${owner}")
    file(READ "${owner}" other)
    string(STRIP "${other}" other)
    if(other STREQUAL run)
      file(REMOVE "${owner}")
    endif()
  endif()
endfunction()
