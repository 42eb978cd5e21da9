# The monitor for the GP2X from Debian's own ARM toolchain, as battlog is built (gp2x-battlog.cmake:
# arm-none-eabi GCC with newlib, ARMv4T, soft float, static, over the console's system layer), linked
# with SDL 1.2, libpng, FreeType and zlib built for the console by scripts/console-libs from Debian's
# sources, and with the project's own SDL_image and SDL_ttf calls (src/consolesdl). Builds battlog and
# buttoncheck too, and the SD card's zip of all three (scripts/package zip).
#   cmake -S . -B build/gp2x-battmon -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/gp2x-battmon.cmake
include(${CMAKE_CURRENT_LIST_DIR}/gp2x-battlog.cmake)
set(BATTMON_CONSOLE_BATTLOG OFF)
set(BATTMON_CONSOLE_MONITOR ON)
