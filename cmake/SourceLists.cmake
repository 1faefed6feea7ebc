# SPDX-License-Identifier: MIT
# Every target names its sources one by one, so that what is built does not
# depend on what happens to lie in a folder. The hazard of a list is the
# file added to the folder and to no list, which would be compiled nowhere
# without a word; this check turns that into an error that names the file.
include_guard(GLOBAL)

set(kestrapad_source_patterns *.cpp *.c *.h)

# Checks, once the calling directory has been read, that every source file
# in it (and in the given subfolders of it) belongs to one of its targets.
function(kestrapad_check_sources_listed)
  # A deferred call sees the directory's variables when it runs, not these arguments.
  set_property(DIRECTORY PROPERTY kestrapad_source_subfolders ${ARGN})
  cmake_language(DEFER CALL _kestrapad_check_sources_listed)
endfunction()

function(_kestrapad_listed_sources directory out)
  set(listed)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} NORMALIZE)
      list(APPEND listed ${source})
    endforeach()
  endforeach()
  set(${out} ${listed} PARENT_SCOPE)
endfunction()

function(_kestrapad_check_sources_listed)
  set(directory ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(subfolders DIRECTORY PROPERTY kestrapad_source_subfolders)
  _kestrapad_listed_sources(${directory} listed)
  set(unlisted)
  foreach(folder "" ${subfolders})
    set(patterns)
    foreach(pattern IN LISTS kestrapad_source_patterns)
      list(APPEND patterns ${directory}/${folder}/${pattern})
    endforeach()
    file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${patterns})
    foreach(file IN LISTS found)
      cmake_path(NORMAL_PATH file)
      if(NOT file IN_LIST listed)
        list(APPEND unlisted ${file})
      endif()
    endforeach()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(SEND_ERROR "Source files that no target of ${directory}/CMakeLists.txt lists:\n  ${names}")
  endif()
endfunction()
