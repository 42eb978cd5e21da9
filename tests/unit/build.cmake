# The build's own tools, on this machine only and once (plain build): scripts/test's stages, the
# configuration's checks.
if(NOT CMAKE_CROSSCOMPILING AND NOT BATTMON_SANITIZE)
  # Every stage runs and each failed one is named, through stubbed stages.
  add_test(NAME build_stages_test COMMAND ${CMAKE_CURRENT_LIST_DIR}/build_stages_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(build_stages_test PROPERTIES LABELS unit)
endif()
# A missing font and a changelog of another version stop the configuration with their reason; it
# configures the whole program, SDL included.
if(NOT CMAKE_CROSSCOMPILING AND NOT BATTMON_SANITIZE AND NOT BATTMON_SDL_FREE)
  add_test(NAME build_checks_test
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/build_checks_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_COMMAND} "${CMAKE_GENERATOR}")
  set_tests_properties(build_checks_test PROPERTIES LABELS unit)
endif()
