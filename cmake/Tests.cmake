# SPDX-License-Identifier: MIT
# How a compiled test is registered: its program, and the ctest that runs it.
include_guard(GLOBAL)

# kestrapad_add_test(<name> SOURCES <file>... LIBRARIES <target>...
#                    [TEST <test name>] [ARGUMENTS <argument>...]
#                    [ENVIRONMENT <VAR=value>...] [LABELS <label>...] [TIMEOUT <seconds>])
# Builds the program <name> from SOURCES (relative to the calling directory),
# links it with LIBRARIES and adds the test that runs it with ARGUMENTS, named
# <name> unless TEST names it. A test given no ENVIRONMENT, LABELS or TIMEOUT
# keeps ctest's own defaults.
function(kestrapad_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST;TIMEOUT" "SOURCES;LIBRARIES;ARGUMENTS;ENVIRONMENT;LABELS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kestrapad_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "kestrapad_add_test(${name}): no SOURCES")
  endif()
  set(test ${name})
  if(arg_TEST)
    set(test ${arg_TEST})
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  add_test(NAME ${test} COMMAND ${name} ${arg_ARGUMENTS})
  if(arg_ENVIRONMENT)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_LABELS)
    set_tests_properties(${test} PROPERTIES LABELS "${arg_LABELS}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
