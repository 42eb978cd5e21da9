# End-to-end runs of the built battlog.

# battlog report on logs written by the test: output, messages, exit status, the chart file.
battmon_e2e_test(history_report_run_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_report_run_test.cpp ${CMAKE_SOURCE_DIR}/tests/unit/history_logs.cpp
  LIBS battery_core)
add_dependencies(history_report_run_test battlog)
