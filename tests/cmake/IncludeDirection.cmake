# SPDX-License-Identifier: MIT
# cmake -DSOURCE_ROOT=<checkout> -DWORK=<empty folder> -P IncludeDirection.cmake
# A copy of the model and the platform layer configures as it is; once a
# file of the launch library includes a header of the dialog library, which
# launch does not depend on, its configure stops and names the file, the
# header and both libraries.

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureProbe.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE_ROOT}/CMakeLists.txt ${SOURCE_ROOT}/cmake ${SOURCE_ROOT}/model ${SOURCE_ROOT}/platform
     DESTINATION ${WORK})

configure(${WORK} result output -DKESTRAPAD_PLATFORM_ONLY=ON)
if(NOT result EQUAL 0)
  fail("the platform layer as it is did not configure" "${output}")
endif()

set(wrong ${WORK}/platform/launch/CommandLine.cpp)
file(READ ${wrong} text)
file(WRITE ${wrong} "#include \"Dialog.h\"\n${text}")
configure(${WORK} result output -DKESTRAPAD_PLATFORM_ONLY=ON)
if(result EQUAL 0)
  fail("an include of the dialog library from the launch library did not stop the configure" "${output}")
endif()
string(FIND "${output}" "platform/launch/CommandLine.cpp includes Dialog.h of platform_dialog, but platform_launch does not depend on platform_dialog" at)
if(at EQUAL -1)
  fail("the wrong include is not named with its file, header and libraries" "${output}")
endif()
