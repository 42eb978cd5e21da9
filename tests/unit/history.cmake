# Unit tests of src/history (battlog): the logger and the report.

# The report: reading the logs, the runs' summaries and their text.
battmon_test(history_report_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/history_logread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_summary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_logs.cpp
  LIBS history_report)
# The chart's PNG decoded by libpng, where this build has it (not in the cross builds).
if(TARGET PkgConfig::PNG)
  battmon_test(history_chart_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/history_chart_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/history_logs.cpp
    LIBS history_report PkgConfig::PNG)
endif()

# The logger's parts on real files, its clock and its signals; the device layer is the real one.
battmon_test(history_logger_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/history_timeleft_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_logline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_logfile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_pacing_test.cpp
  LIBS history_log)

# 100,000 readings in-process over the scripted device layer, in place of the real one.
battmon_test(history_memory_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/history_memory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_fake_devices.cpp
  LIBS history_logic battery_logic)

# The clock where CLOCK_MONOTONIC fails, as on Linux 2.4: clock_gettime is wrapped to say EINVAL.
battmon_test(history_clock_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/history_clock_test.cpp
  LIBS history_logic battery_core WRAP clock_gettime)
