# One executable per platform unit; each links the platform layer and QtTest.
function(core_test name)
  add_executable(tst_${name} ${CMAKE_CURRENT_SOURCE_DIR}/tst_${name}.cpp)
  target_link_libraries(tst_${name} PRIVATE platform Qt6::Test)
  add_test(NAME tst_${name} COMMAND tst_${name})
  set_tests_properties(tst_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 50)
endfunction()

core_test(Cp932)
core_test(FontFactory)
core_test(DrawingSurface)
core_test(IconControl)
core_test(Dialog)
core_test(DialogEnd)
core_test(WindowPlacement)
core_test(EditFields)

# The same drawing at a device pixel ratio of 2.
core_test(DrawingSurfaceHiDpi)
set_tests_properties(tst_DrawingSurfaceHiDpi PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
