# The monitor for the console (cmake/toolchains/gp2x-battmon.cmake), with battlog and buttoncheck,
# and the SD card's folder of all three (install-card.cmake): the monitor's own sources (src/state,
# src/battery, src/display, src/app) unchanged, over the console's libraries, which
# scripts/console-libs builds from Debian's sources (here at configure time; it reuses what it
# built before), the project's SDL_image and SDL_ttf calls (src/consolesdl) and the system layer.
enable_language(ASM)
# As for battlog (cmake/console-battlog.cmake): POSIX names in newlib's headers, clock_gettime
# declared (the layer answers as Linux 2.4 does), SIGPWR as newlib's SIGLOST.
add_compile_definitions(_DEFAULT_SOURCE _POSIX_TIMERS=1 _POSIX_MONOTONIC_CLOCK=200112L SIGPWR=29)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(BATTMON_STAGE_DIR ${CMAKE_BINARY_DIR}/bin)
set(BATTMON_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf CACHE FILEPATH "TrueType font staged as libmono.ttf")
add_subdirectory(src/gp2xlinux)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/gp2xlinux/include)

set(BATTMON_CONSOLE_LIBS ${CMAKE_SOURCE_DIR}/build/console-libs CACHE PATH "scripts/console-libs's folder")
message(STATUS "The console's libraries: scripts/console-libs into ${BATTMON_CONSOLE_LIBS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env BATTMON_CONSOLE_LIBS=${BATTMON_CONSOLE_LIBS}
  ${CMAKE_SOURCE_DIR}/scripts/console-libs RESULT_VARIABLE libs_status)
if(NOT libs_status EQUAL 0)
  message(FATAL_ERROR "scripts/console-libs failed: the console's libraries could not be built")
endif()
# Its inputs: a change to any of them runs it again at the next build.
file(GLOB libs_inputs ${CMAKE_SOURCE_DIR}/thirdparty/console/* ${CMAKE_SOURCE_DIR}/thirdparty/console/patches/*
  ${CMAKE_SOURCE_DIR}/src/gp2xlinux/include/*.h ${CMAKE_SOURCE_DIR}/src/gp2xlinux/include/*/*.h
  ${CMAKE_SOURCE_DIR}/src/consolesdl/button*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/console-libs ${libs_inputs})

set(libs ${BATTMON_CONSOLE_LIBS}/prefix)
function(console_library name archive)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${libs}/lib/${archive}
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}" INTERFACE_LINK_LIBRARIES "${link}")
endfunction()
set(link)
console_library(console_zlib libz.a ${libs}/include)
set(link console_zlib)
console_library(console_png libpng.a ${libs}/include)
console_library(console_freetype libfreetype.a ${libs}/include/freetype2)
set(link)
console_library(console_sdl libSDL.a ${libs}/include/SDL)

set(BATTMON_CONSOLESDL_SDL console_sdl)
set(BATTMON_CONSOLESDL_PNG console_png)
set(BATTMON_CONSOLESDL_FREETYPE console_freetype)
add_subdirectory(src/consolesdl)
# What the PC finds with pkg-config as sdl, SDL_image and SDL_ttf: the module's two headers first.
add_library(PkgConfig::SDL INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/src/consolesdl/include;${libs}/include/SDL"
  INTERFACE_LINK_LIBRARIES "battmon_consolesdl;console_sdl")

add_subdirectory(src/state)
add_subdirectory(src/battery)
add_subdirectory(src/display)
add_subdirectory(src/app)  # which makes battmon a console program (gp2x_console_program)
# battlog and buttoncheck as battlog's own console build makes them (console-battlog.cmake), so
# that one build makes the SD card's whole folder.
add_subdirectory(src/battlog)
include(src/consolesdl/buttons.cmake)
add_subdirectory(src/buttoncheck)
include(${CMAKE_CURRENT_LIST_DIR}/install-card.cmake)

# The test copy of the monitor: the same program over the layer's test seam, which answers the
# framebuffer's requests on a file standing for /dev/fb0 and captures the frames shown on it
# (tests/console/monitor.sh).
add_executable(battmon_testseam ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(battmon_testseam PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(battmon_testseam PRIVATE appcore)
battmon_link_devices(battmon_testseam)
battmon_program_code(battmon_testseam)
gp2x_console_program(battmon_testseam)
gp2x_test_seam(battmon_testseam)

# The same program with its symbols, for scripts/measure-console-monitor to find its frames by.
add_executable(battmon_symbols ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(battmon_symbols PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/measure)
target_link_libraries(battmon_symbols PRIVATE appcore)
battmon_link_devices(battmon_symbols)
battmon_program_code(battmon_symbols)
gp2x_console_program(battmon_symbols KEEP_SYMBOLS)
battmon_check_device_links()
