# End-to-end runs of the built battlog.

# battlog report on logs written by the test: output, messages, exit status, the chart file.
battmon_test(history_report_run_test E2E
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_report_run_test.cpp ${CMAKE_SOURCE_DIR}/tests/unit/history_logs.cpp
  LIBS battery_core)
add_dependencies(history_report_run_test battlog)

battmon_test(history_run_test E2E SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_run_test.cpp)
add_dependencies(history_run_test battlog)
# battlog.gpe under the console's kind of shell, on the built battlog (from the plain build only:
# the copied program runs without the sanitizers' options).
if(NOT BATTMON_SANITIZE)
  add_test(NAME history_launcher_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/history_launcher_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(history_launcher_test PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
