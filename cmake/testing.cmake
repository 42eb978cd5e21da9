# Helpers every test folder uses, so that each test runs alike in the plain and the sanitized build.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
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

# battmon_unit_test(NAME SOURCES a.cpp ... LIBS lib ... WRAP SDL_Delay ...)
# WRAP links the test with -Wl,--wrap=SYMBOL, so the test supplies __wrap_SYMBOL
# and may call __real_SYMBOL; production code stays plain.
function(battmon_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;WRAP" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "${BATTMON_TEST_LAUNCHER}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  foreach(sym IN LISTS T_WRAP)
    target_link_options(${name} PRIVATE "LINKER:--wrap=${sym}")
  endforeach()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS unit)
endfunction()

# battmon_e2e_test(NAME SOURCES a.cpp ... LIBS ...): a GoogleTest program that runs the built monitor.
function(battmon_e2e_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/e2e/harness.cpp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR "${BATTMON_TEST_LAUNCHER}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}"
    BATTMON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${name} battmon)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS e2e TIMEOUT 120)
endfunction()
