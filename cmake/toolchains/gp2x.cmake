# The GP2X's own toolchain: GCC 4.0/4.1, glibc 2.3 and the old ARM ABI, such as Open2x's
# (arm-open2x-linux-) or devkitGP2X (arm-linux-). A template: no such toolchain runs on the
# machines this project is built and tested on, so this file has never been tried (docs/porting.md).
#   cmake -S . -B build/gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/gp2x.cmake \
#     -DGP2X_PREFIX=/opt/open2x/gcc-4.1.1-glibc-2.3.6/bin/arm-open2x-linux- \
#     -DGP2X_SYSROOT=/opt/open2x/gcc-4.1.1-glibc-2.3.6/arm-open2x-linux \
#     -DBATTMON_TESTS=OFF -DBATTMON_STATIC=ON
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
# The one toolchain whose SD-card zip is named for the console (BATTMON_MACHINE in install.cmake).
set(BATTMON_MACHINE gp2x)
set(GP2X_PREFIX "arm-open2x-linux-" CACHE STRING "The toolchain's command prefix, with its folder unless on PATH")
set(GP2X_SYSROOT "" CACHE PATH "Where the toolchain keeps the console's libraries: SDL, SDL_image, SDL_ttf")
set(GP2X_PKG_CONFIG_SYSROOT "" CACHE PATH
  "Prefix for the paths in the .pc files under GP2X_SYSROOT, when they are written relative to it")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GP2X_PREFIX GP2X_SYSROOT)

set(CMAKE_C_COMPILER ${GP2X_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${GP2X_PREFIX}g++)
# The ARM920T: ARMv4T, no FPU (the toolchain's libraries use its own float conventions).
set(CMAKE_C_FLAGS_INIT "-mcpu=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=arm920t")

# Without it pkg-config would hand this machine's SDL to the console's compiler.
if(NOT GP2X_SYSROOT)
  message(FATAL_ERROR "Set GP2X_SYSROOT to the folder of the toolchain's libraries (see docs/porting.md)")
endif()
# The compiler finds its own C library; CMake and pkg-config look for the rest under the root.
set(CMAKE_FIND_ROOT_PATH ${GP2X_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${GP2X_SYSROOT}/lib/pkgconfig:${GP2X_SYSROOT}/usr/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GP2X_PKG_CONFIG_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
