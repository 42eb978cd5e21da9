# Debian's arm-linux-gnueabi cross compiler making ARMv4T code, the console's instruction set, run
# under qemu-arm. It proves the code on 32-bit ARM; its binaries are not console binaries (new ABI,
# and Debian's armel C library needs ARMv5TE).
#   cmake -S . -B build/armel -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armel.cmake -DBATTMON_SYSROOT=DIR
# BATTMON_SYSROOT: a Debian armel root with the SDL packages (scripts/cross-test makes one); without
# it the compiler's own C library serves, which is enough for the SDL-free build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BATTMON_TRIPLET arm-linux-gnueabi)
# The machine a package built here is named for: not the console (see BATTMON_MACHINE in install.cmake).
set(BATTMON_MACHINE armel)
set(CMAKE_C_COMPILER ${BATTMON_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BATTMON_TRIPLET}-g++)
# -Wno-psabi: notes on a GCC 7.1 change of argument passing, which concerns no code built here.
set(CMAKE_C_FLAGS_INIT "-march=armv4t -marm -Wno-psabi")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -marm -Wno-psabi")
# arm926 is the oldest core qemu-arm offers that runs Debian's armel libraries.
set(BATTMON_EMULATOR qemu-arm -cpu arm926)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
