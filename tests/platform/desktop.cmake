# Desktop entries: reading them, starting them and their icons.
function(desktop_test name)
  add_executable(tst_${name} ${CMAKE_CURRENT_SOURCE_DIR}/tst_${name}.cpp)
  target_link_libraries(tst_${name} PRIVATE platform Qt6::Test)
  add_test(NAME tst_${name} COMMAND tst_${name})
  set_tests_properties(tst_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 50)
endfunction()

desktop_test(DesktopEntry)
desktop_test(DesktopLinks)
desktop_test(LinkProgram)

# The launcher against GLib's (for entries) and /bin/sh's (for plain links)
# reading of the same lines, every program replaced by a recorder.
add_executable(kestrapad-launch-probe ${CMAKE_CURRENT_SOURCE_DIR}/LaunchProbe.cpp)
target_link_libraries(kestrapad-launch-probe PRIVATE platform)
add_test(NAME desktop_differential
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/desktop_differential.py
                 $<TARGET_FILE:kestrapad-launch-probe> ${PROJECT_SOURCE_DIR}/platform/TerminalChoice.h)
set_tests_properties(desktop_differential PROPERTIES TIMEOUT 300)
