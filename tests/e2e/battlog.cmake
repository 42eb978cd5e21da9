# End-to-end runs of the built battlog.

# battlog report on logs written by the test: output, messages, exit status, the chart file.
battmon_test(battlog_report_run_test E2E
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_report_run_test.cpp ${CMAKE_SOURCE_DIR}/tests/unit/battlog_logs.cpp
  LIBS battery_logic)
add_dependencies(battlog_report_run_test battlog)

battmon_test(battlog_run_test E2E SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_run_test.cpp)
add_dependencies(battlog_run_test battlog)

# battlog notice TEXT, run as the console's launchers run it, against the logger's own notice.
battmon_test(battlog_notice_test E2E SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_notice_test.cpp LIBS battlog_screen)
add_dependencies(battlog_notice_test battlog)
# battlog toggle in folders of its own, and the console menu's launchers under busybox sh with the
# shell alone, on the built battlog (from the plain build only: the copied program runs without the
# sanitizers' options).
if(NOT BATTMON_SANITIZE)
  add_test(NAME battlog_toggle_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/battlog_toggle_test.sh ${CMAKE_BINARY_DIR})
  add_test(NAME battlog_launcher_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/battlog_launcher_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(battlog_toggle_test battlog_launcher_test PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()

# battlog replay against live runs of the built battlog.
battmon_test(battlog_replay_test E2E
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_replay_test.cpp ${CMAKE_SOURCE_DIR}/bench/battlog-traces.cpp
  LIBS battlog_format)
target_include_directories(battlog_replay_test PRIVATE ${CMAKE_SOURCE_DIR}/bench)
add_dependencies(battlog_replay_test battlog)

# tools/discharge-demo on the built battlog: a run that teaches, one that learns, their report.
add_test(NAME battlog_demo_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/battlog_demo_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(battlog_demo_test PROPERTIES LABELS e2e TIMEOUT 120)
