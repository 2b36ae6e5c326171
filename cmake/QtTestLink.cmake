# Qt's test library for the window tests, without the two folder paths its
# target defines for every program that links it (QT_TESTCASE_BUILDDIR and
# QT_TESTCASE_SOURCEDIR, absolute paths for QFINDTESTDATA and QTEST_MAIN,
# which these GoogleTest programs do not use). With them on the command
# line, the compiler cache keyed each clone's compile of these batches apart:
# a warm CI run in a fresh clone compiled them again.
# Qt's imported targets are seen only in the folder that found them, and
# the link below names Qt6::Test where each test program is made.
find_package(Qt6 REQUIRED COMPONENTS Test)
if(NOT TARGET quorvel_qt_test)
  add_library(quorvel_qt_test INTERFACE)
  target_link_libraries(quorvel_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(quorvel_qt_test SYSTEM INTERFACE
                             $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(quorvel_qt_test INTERFACE QT_TESTLIB_LIB)
endif()
