# cmake -DRUNS=<folder> -DTESTS=<name,name,...> -P MakeTestFolders.cmake
# Removes what earlier (perhaps killed) runs left in RUNS and makes each test's
# folders there afresh.
# A test may have left a folder without write permission.
if(EXISTS "${RUNS}")
  execute_process(COMMAND chmod -R u+rwX "${RUNS}")
endif()
file(REMOVE_RECURSE "${RUNS}")
string(REPLACE "," ";" tests "${TESTS}")
foreach(test IN LISTS tests)
  foreach(part home config cache data state tmp)
    file(MAKE_DIRECTORY "${RUNS}/${test}/${part}")
  endforeach()
  # The XDG rules want the runtime folder to be the user's alone.
  file(MAKE_DIRECTORY "${RUNS}/${test}/runtime")
  file(CHMOD "${RUNS}/${test}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
