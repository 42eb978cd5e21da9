# Unit tests of src/battlog: the logger and the report.

# The report: reading the logs, the runs' summaries and their text.
battmon_test(battlog_report_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battlog_logread_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_summary_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_logs.cpp
  LIBS battlog_report)
# The chart's PNG decoded by libpng, where this build has it (not in the cross builds).
if(TARGET PkgConfig::PNG)
  battmon_test(battlog_chart_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/battlog_chart_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/battlog_logs.cpp
    LIBS battlog_report PkgConfig::PNG)
  target_compile_definitions(battlog_chart_test PRIVATE BATTMON_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference")
endif()

# The logger's parts on real files, its clock and its signals, over the scripted device layer.
battmon_test(battlog_logger_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battlog_logline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_logfile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_pacing_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_simulate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_header_test.cpp
  LIBS battlog_logger battery_fake_devices)

# 100,000 readings in-process over the scripted device layer, in place of the real one.
battmon_test(battlog_memory_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battlog_memory_test.cpp
  LIBS battlog_logger battery_fake_devices)

# A live run and its replay at a minute apart, in-process over the scripted device layer.
battmon_test(battlog_livereplay_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battlog_livereplay_test.cpp
    ${CMAKE_SOURCE_DIR}/bench/battlog-traces.cpp
  LIBS battlog_logger battery_fake_devices)
target_include_directories(battlog_livereplay_test PRIVATE ${CMAKE_SOURCE_DIR}/bench)

# The clock where CLOCK_MONOTONIC fails, as on Linux 2.4: clock_gettime is wrapped to say EINVAL.
battmon_test(battlog_clock_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_clock_test.cpp
  LIBS battlog_logger battery_fake_devices WRAP clock_gettime)

# The time left on generated discharges (the benchmark's traces), learned and from the fall alone;
# learning from the runs of log files.
battmon_test(battlog_estimate_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battlog_estimate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_learn_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_learnopens_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battlog_logs.cpp
    ${CMAKE_SOURCE_DIR}/bench/battlog-traces.cpp
  LIBS battlog_estimate)
target_include_directories(battlog_estimate_test PRIVATE ${CMAKE_SOURCE_DIR}/bench)


# The log's syncs counted: fsync is wrapped to record each call's file and to fail on demand.
battmon_test(battlog_fsync_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_fsync_test.cpp
  LIBS battlog_logger battery_fake_devices WRAP fsync)

# The notice on the console's screen, into a file standing for its framebuffer, against references.
battmon_test(battlog_screen_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_screen_test.cpp
  LIBS battlog_screen PkgConfig::PNG)
target_compile_definitions(battlog_screen_test PRIVATE BATTMON_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference")

# The status screen of battlog-status.gpe from the logs of a folder, against references.
battmon_test(battlog_status_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_status_test.cpp ${CMAKE_CURRENT_LIST_DIR}/battlog_logs.cpp
  LIBS battlog_screen battery_logic PkgConfig::PNG)
target_compile_definitions(battlog_status_test PRIVATE BATTMON_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference")

# Opening a log where the path changes under the reader: open and fstat are wrapped.
battmon_test(battlog_openlog_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_openlog_test.cpp
  LIBS battlog_format WRAP open64 fstat64)

# What battlog toggle takes for its logger: command lines, program paths, pid files, a zombie.
battmon_test(battlog_processes_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_processes_test.cpp LIBS battlog_toggle)
# The toggle's lock on real folders; mkdir wrapped to act just before its second lock.
battmon_test(battlog_togglelock_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_togglelock_test.cpp
  LIBS battlog_toggle WRAP mkdir)
# The figures docs/history.md and the usage quote, against the code's constants.
battmon_test(battlog_docs_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battlog_docs_test.cpp
  LIBS battlog_logger battlog_report battery_fake_devices)
