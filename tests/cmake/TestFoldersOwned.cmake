# SPDX-License-Identifier: MIT
# cmake -DSOURCE_ROOT=<checkout> -DWORK=<empty folder> -P TestFoldersOwned.cmake
# A second ctest run in a build folder whose tests another live run owns is
# refused with a message and removes nothing of the first run's; once that
# run is gone the folders are made afresh and belong to this run until it
# gives them up.
include(${SOURCE_ROOT}/cmake/TestRunOwner.cmake)

set(make ${SOURCE_ROOT}/cmake/MakeTestFolders.cmake)
set(owner ${WORK}/runs.owner)
function(make_folders result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DRUNS=${WORK}/runs -DTEMP=${WORK}/temp -DOWNER=${owner} -DTESTS=a,b
                          -P ${make}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/runs/a/logs/earlier.log "the first run's log\n")

# The other run: a process named ctest, started here and stopped by its pid.
execute_process(COMMAND sh -c "cp /bin/sleep \"$0\" && { \"$0\" 120 >/dev/null 2>&1 & echo $!; }" ${WORK}/ctest
                OUTPUT_VARIABLE other OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT other MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the stand-in for another run did not start")
endif()
file(WRITE ${owner} "${other}\n")
make_folders(result output)
execute_process(COMMAND sh -c "kill $0; while kill -0 $0 2>/dev/null; do sleep 0.05; done" ${other})
if(result EQUAL 0)
  message(FATAL_ERROR "a second run took the folders of a live one")
endif()
string(REGEX REPLACE "[ \n]+" " " output "${output}")  # as cmake wrapped it
if(NOT output MATCHES "Another ctest run \\(pid ${other}\\) is using the test folders of ${WORK}")
  message(FATAL_ERROR "the refusal does not name the other run and the folder:\n${output}")
endif()
if(NOT EXISTS ${WORK}/runs/a/logs/earlier.log)
  message(FATAL_ERROR "the refused run removed the first run's folders")
endif()

# The other run has ended: its mark is stale.
make_folders(result output)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY ${WORK}/runs/b/home OR EXISTS ${WORK}/runs/a/logs/earlier.log)
  message(FATAL_ERROR "the folders were not made afresh after the other run ended:\n${output}")
endif()
kestrapad_test_run(this_run)
file(READ ${owner} recorded)
string(STRIP "${recorded}" recorded)
if(this_run EQUAL 0 OR NOT recorded STREQUAL this_run)
  message(FATAL_ERROR "the folders belong to '${recorded}', not to this run's ctest (${this_run})")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DOWNER=${owner} -DRELEASE=ON -P ${make} RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR EXISTS ${owner})
  message(FATAL_ERROR "the run did not give its folders up")
endif()
