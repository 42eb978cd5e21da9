# End-to-end tests of the built program: start-up, pacing in real time, signals, shutdown.
battmon_test(app_run_test E2E SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_run_test.cpp)
# scripts/run on this build as it is (no packages, no build of its own), once, from the plain build.
if(NOT BATTMON_SANITIZE)
  add_test(NAME app_script_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/app_script_test.sh ${CMAKE_BINARY_DIR})
  # Alone: its starts race the X server's reset, and a busy neighbour starved a start past its wait.
  # Its limit is ten times what a loaded machine (load 10) took: only a run that hangs meets it.
  set_tests_properties(app_script_test PROPERTIES LABELS e2e TIMEOUT 3000 RUN_SERIAL TRUE)
endif()
# battmon(1)'s log examples against this build's log (plain build only: it runs the monitor through umockdev;
# without umockdev it exits 77, a skip).
if(NOT BATTMON_SANITIZE)
  add_test(NAME app_manual_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/app_manual_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(app_manual_test PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
# The .deb and the SD-card zip as scripts/package makes them (in build folders under this one), tried once.
if(NOT BATTMON_SANITIZE)
  add_test(NAME app_package_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/app_package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(app_package_test PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL TRUE)
endif()
