# End-to-end tests of the built program: start-up, pacing in real time, signals, shutdown.
battmon_e2e_test(app_run SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_run_test.cpp)
