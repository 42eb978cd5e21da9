# End-to-end runs of the built battlog.
battmon_e2e_test(history_run_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_run_test.cpp)
add_dependencies(history_run_test battlog)
set_tests_properties(${history_run_test_TESTS} PROPERTIES TIMEOUT 120)
