# End-to-end tests of the built program: battery.
# The monitor on fake device files through tools/with-devices (umockdev).
battmon_test(battery_run_test E2E SOURCES ${CMAKE_CURRENT_LIST_DIR}/battery_run_test.cpp)
# docs/devices.md's examples as printed, on this build (from the plain build only: they run the
# monitor without the sanitizers' options).
if(NOT BATTMON_SANITIZE)
  add_test(NAME battery_docs_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/battery_docs_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(battery_docs_test PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
