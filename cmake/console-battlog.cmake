# battlog alone, for the console, over its system layer (cmake/toolchains/gp2x-battlog.cmake): no
# SDL, no libpng, no monitor. Every program is made with gp2x_console_program (src/gp2xlinux).
enable_language(ASM)
# POSIX and BSD names in newlib's headers even under -std=c++98, as g++ gives them with glibc.
# clock_gettime and CLOCK_MONOTONIC declared, as on Linux: the layer's answer is Linux 2.4's (EINVAL).
add_compile_definitions(_DEFAULT_SOURCE _POSIX_TIMERS=1 _POSIX_MONOTONIC_CLOCK=200112L)
# newlib has no SIGPWR, the power daemon's stop: its SIGLOST (29), which Linux lacks, stands for it,
# and the layer hands the kernel SIGPWR's number (30).
add_compile_definitions(SIGPWR=29)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_subdirectory(src/gp2xlinux)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/gp2xlinux/include)

add_library(streams STATIC src/state/streams.cpp)
target_include_directories(streams PUBLIC ${CMAKE_SOURCE_DIR}/src)
battmon_program_code(streams)
add_subdirectory(src/battery)
add_subdirectory(src/battlog)
# The console's buttons: the device and its table, and buttoncheck, which shows them to an owner.
include(src/consolesdl/buttons.cmake)
add_subdirectory(src/buttoncheck)

if(BATTMON_TESTS)
  set(BATTMON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the console's tests")
  enable_testing()
  add_subdirectory(tests/console)
endif()
