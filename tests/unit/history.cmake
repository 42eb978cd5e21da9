# Unit tests of src/history (battlog): the logger and the report.

# The report: reading the logs, the runs' summaries and their text.
battmon_unit_test(history_report_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/history_logread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_summary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_logs.cpp
  LIBS history_report)
# The chart's PNG decoded by libpng, where this build has it (not in the cross builds).
if(TARGET PkgConfig::PNG)
  battmon_unit_test(history_chart_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/history_chart_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/history_logs.cpp
    LIBS history_report PkgConfig::PNG)
endif()
