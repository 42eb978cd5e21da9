# Helpers every test folder uses, so that each test runs alike in the plain and the sanitized build.
# GoogleTest was looked up by the top-level CMakeLists.txt; without it, it is built from its sources.
if(NOT TARGET GTest::gtest)
  include(cmake/googletest.cmake)
endif()
include(GoogleTest)

# Runtime options for sanitized runs: umockdev preloads itself, which ASan would otherwise refuse.
set(BATTMON_TEST_ENV
  "SDL_VIDEODRIVER=dummy"
  "SDL_AUDIODRIVER=dummy"
  "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# gtest_discover_tests flattens list-valued properties, so the environment is set by a launcher instead.
# The launcher takes the emulator's place, so it runs the emulator itself in a cross build.
set(BATTMON_TEST_LAUNCHER ${CMAKE_COMMAND} -E env ${BATTMON_TEST_ENV} ${CMAKE_CROSSCOMPILING_EMULATOR})

# What unit and end-to-end tests share (tests/support): temporary folders, runs of the built
# program, the X server, descriptor counts.
add_library(test_support STATIC
  ${CMAKE_SOURCE_DIR}/tests/support/harness.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/tempdir.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/descriptors.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/xserver.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_support PUBLIC GTest::gtest)
target_compile_definitions(test_support PUBLIC
  BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}"
  BATTMON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# battmon_test(NAME [E2E] SOURCES a.cpp ... LIBS lib ... WRAP SDL_Delay ... TIMEOUT seconds)
# A GoogleTest program; each of its tests is a ctest test named NAME.Suite.Test, labelled unit,
# or e2e with E2E (those run the built program, which they depend on). WRAP links the test with
# -Wl,--wrap=SYMBOL, so the test supplies __wrap_SYMBOL and may call __real_SYMBOL; production
# code stays plain. TIMEOUT is per test, in seconds (end-to-end tests: 120 unless given).
function(battmon_test name)
  cmake_parse_arguments(T "E2E" "TIMEOUT" "SOURCES;LIBS;WRAP" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "${BATTMON_TEST_LAUNCHER}")
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  foreach(sym IN LISTS T_WRAP)
    target_link_options(${name} PRIVATE "LINKER:--wrap=${sym}")
  endforeach()
  if(TARGET stage-assets)
    add_dependencies(${name} stage-assets)
  endif()
  set(properties LABELS unit)
  if(T_E2E)
    set(properties LABELS e2e TIMEOUT 120)
    add_dependencies(${name} battmon)
  endif()
  if(T_TIMEOUT)
    list(APPEND properties TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()
