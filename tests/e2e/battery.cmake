# End-to-end tests of the built program: battery.
# The monitor on fake device files through tools/with-devices (umockdev).
battmon_e2e_test(battery_run_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battery_run_test.cpp)
