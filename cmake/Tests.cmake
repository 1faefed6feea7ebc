# How a compiled test is registered: one executable of the same name, run by ctest.
include_guard(GLOBAL)

# kestrapad_add_test(<name> SOURCES <file>... LIBRARIES <target>...
#                    [ENVIRONMENT <VAR=value>...] [LABELS <label>...] [TIMEOUT <seconds>])
# Builds <name> from SOURCES (relative to the calling directory), links it
# with LIBRARIES and adds the test <name> that runs it. A test given no
# ENVIRONMENT, LABELS or TIMEOUT keeps ctest's own defaults.
function(kestrapad_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kestrapad_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "kestrapad_add_test(${name}): no SOURCES")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  add_test(NAME ${name} COMMAND ${name})
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
