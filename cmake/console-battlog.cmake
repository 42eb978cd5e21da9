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

# The SD card's folder battmon/ with battlog alone (scripts/package zip without the console's own
# toolchain): the program, its launchers, a readme saying what the folder holds and why, the licences
# of what is linked into the program (newlib's notices, libstdc++'s and libgcc's runtime exception).
set(BATTMON_VERSION ${PROJECT_VERSION})
install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/battlog ${CMAKE_SOURCE_DIR}/packaging/battlog.gpe
  ${CMAKE_SOURCE_DIR}/packaging/battlog-status.gpe DESTINATION battmon)
install(PROGRAMS ${CMAKE_BINARY_DIR}/bin/buttoncheck ${CMAKE_SOURCE_DIR}/packaging/buttoncheck.gpe DESTINATION battmon)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/readme-battlog.txt DESTINATION battmon RENAME readme.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION battmon RENAME LICENSE.txt)
set(BATTMON_NEWLIB_LICENSE /usr/share/doc/libnewlib-arm-none-eabi/copyright CACHE FILEPATH "newlib's notices")
# GCC's copyright file holds the GPL and its runtime library exception, under which libstdc++ and
# libgcc go into a program; Debian's arm-none-eabi packages point to it.
file(GLOB battmon_gcc_copyright /usr/share/doc/gcc-*-base/copyright)
list(FILTER battmon_gcc_copyright INCLUDE REGEX "/gcc-[0-9]+-base/copyright$")
list(GET battmon_gcc_copyright 0 battmon_gcc_copyright)
set(BATTMON_GCC_LICENSE ${battmon_gcc_copyright} CACHE FILEPATH "GCC's licence with its runtime library exception")
install(FILES ${BATTMON_NEWLIB_LICENSE} DESTINATION battmon RENAME newlib-licence.txt)
install(FILES ${BATTMON_GCC_LICENSE} DESTINATION battmon RENAME gcc-runtime-licence.txt)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_NAME battlog)
set(CPACK_PACKAGE_VERSION ${BATTMON_VERSION})
set(CPACK_PACKAGE_FILE_NAME battlog-${BATTMON_VERSION}-gp2x)
include(CPack)
