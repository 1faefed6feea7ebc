# SPDX-License-Identifier: MIT
# cmake -DRUNS=<folder> -DTEMP=<folder> -DOWNER=<file> -DTESTS=<name,name,...> -P MakeTestFolders.cmake
# Removes what earlier (perhaps killed) runs left in RUNS and TEMP and makes
# each test's folders there afresh. The folders belong to one ctest run at a
# time: OWNER names the run's ctest by its pid, and a second run while that
# one lives is refused before it removes anything of the first's.
# cmake -DOWNER=<file> -DRELEASE=ON -P MakeTestFolders.cmake gives the folders up
# at the end of the run that owns them.
include(${CMAKE_CURRENT_LIST_DIR}/TestRunOwner.cmake)

kestrapad_test_run(run)
if(RELEASE)
  kestrapad_release_test_folders("${OWNER}" ${run})
  return()
endif()
kestrapad_claim_test_folders("${OWNER}" ${run})

# A test may have left a folder without write permission.
foreach(top "${RUNS}" "${TEMP}")
  if(EXISTS "${top}")
    execute_process(COMMAND chmod -R u+rwX "${top}")
  endif()
  file(REMOVE_RECURSE "${top}")
endforeach()
string(REPLACE "," ";" tests "${TESTS}")
set(number 0)
foreach(test IN LISTS tests)
  foreach(part home config cache data state)
    file(MAKE_DIRECTORY "${RUNS}/${test}/${part}")
  endforeach()
  # The temporary folder is named by the test's place in the list.
  file(MAKE_DIRECTORY "${TEMP}/${number}")
  math(EXPR number "${number} + 1")
  # The XDG rules want the runtime folder to be the user's alone.
  file(MAKE_DIRECTORY "${RUNS}/${test}/runtime")
  file(CHMOD "${RUNS}/${test}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
