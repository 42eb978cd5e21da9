# Debian's s390x-linux-gnu cross compiler: a 64-bit big-endian Linux, run under qemu-s390x.
#   cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x.cmake -DBATTMON_SYSROOT=DIR
# BATTMON_SYSROOT is optional, as for armel.cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BATTMON_TRIPLET s390x-linux-gnu)
set(BATTMON_MACHINE s390x)  # the machine a package built here is named for
set(CMAKE_C_COMPILER ${BATTMON_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BATTMON_TRIPLET}-g++)
set(BATTMON_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
