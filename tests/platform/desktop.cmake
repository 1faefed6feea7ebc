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
