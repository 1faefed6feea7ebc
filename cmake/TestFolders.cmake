# SPDX-License-Identifier: MIT
# Every test runs with a home and XDG folders of its own, <build>/test-runs/<test>/,
# and a temporary folder of its own, so that no test reads or writes the user's files
# or another test's, and nothing a killed test leaves lands in /tmp. The
# test_folders fixture removes the last run's folders and makes them afresh
# before the tests run; a test's logs (the end-to-end harness keeps the
# program's output) stay in logs/ until then. A second ctest run in the same
# build folder, while the first lives, is refused rather than let it remove
# the first run's folders.
set(kestrapad_test_runs ${CMAKE_BINARY_DIR}/test-runs)
# The temporary folders lie apart, in short paths of this build folder's own
# (/tmp/kp-<build>/<test's number>): tests make Unix sockets in them, whose
# paths may not pass 107 characters.
string(MD5 kestrapad_build_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${kestrapad_build_hash}" 0 8 kestrapad_build_hash)
set(kestrapad_test_temp /tmp/kp-${kestrapad_build_hash})

# Gives every test of the calling directory its folders, whichever command
# adds it: the work is done when the directory has been read.
function(kestrapad_isolate_tests)
  cmake_language(DEFER CALL _kestrapad_isolate_directory_tests)
endfunction()

function(_kestrapad_isolate_directory_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set(folder ${kestrapad_test_runs}/${test})
    get_property(number GLOBAL PROPERTY kestrapad_isolated_tests)
    list(LENGTH number number)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
      HOME=${folder}/home
      XDG_CONFIG_HOME=${folder}/config
      XDG_CACHE_HOME=${folder}/cache
      XDG_DATA_HOME=${folder}/data
      XDG_STATE_HOME=${folder}/state
      XDG_RUNTIME_DIR=${folder}/runtime
      TMPDIR=${kestrapad_test_temp}/${number}
      KESTRAPAD_TEST_LOGS=${folder}/logs)
    if(KESTRAPAD_SANITIZE)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
        LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0)
    endif()
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED test_folders)
    set_property(GLOBAL APPEND PROPERTY kestrapad_isolated_tests ${test})
  endforeach()
endfunction()

# Called once from the top level, whose deferred calls run after every directory's.
function(kestrapad_add_test_folders)
  cmake_language(DEFER CALL _kestrapad_add_test_folders_fixture)
endfunction()

# The tests of `directory` and of every directory below it.
function(_kestrapad_tests_below directory out)
  get_property(found DIRECTORY ${directory} PROPERTY TESTS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _kestrapad_tests_below(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_kestrapad_add_test_folders_fixture)
  get_property(tests GLOBAL PROPERTY kestrapad_isolated_tests)
  if(NOT tests)
    return()
  endif()
  # A directory that adds tests without kestrapad_isolate_tests() would run
  # them in the user's home.
  _kestrapad_tests_below(${PROJECT_SOURCE_DIR} all_tests)
  list(REMOVE_ITEM all_tests ${tests})
  if(all_tests)
    message(FATAL_ERROR "Tests without folders of their own (call kestrapad_isolate_tests() in their directory): ${all_tests}")
  endif()
  string(REPLACE ";" "," names "${tests}")
  set(owner ${kestrapad_test_runs}.owner)
  add_test(NAME test_folders
           COMMAND ${CMAKE_COMMAND} -DRUNS=${kestrapad_test_runs} -DTEMP=${kestrapad_test_temp} -DOWNER=${owner}
                   -DTESTS=${names} -P ${PROJECT_SOURCE_DIR}/cmake/MakeTestFolders.cmake)
  set_tests_properties(test_folders PROPERTIES FIXTURES_SETUP test_folders)
  add_test(NAME test_folders_released
           COMMAND ${CMAKE_COMMAND} -DOWNER=${owner} -DRELEASE=ON -P ${PROJECT_SOURCE_DIR}/cmake/MakeTestFolders.cmake)
  set_tests_properties(test_folders_released PROPERTIES FIXTURES_CLEANUP test_folders)
endfunction()
