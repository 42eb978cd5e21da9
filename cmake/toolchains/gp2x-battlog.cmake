# battlog for the GP2X from Debian's own ARM toolchain: arm-none-eabi GCC with newlib, ARMv4T code
# (the console's ARM920T), soft floating point, linked statically over the console's system layer
# (src/gp2xlinux), which makes Linux 2.4's system calls the old-ABI way. Builds battlog only, and
# its unit tests that need neither SDL nor libpng; they run under qemu-arm -cpu ti925t.
#   cmake -S . -B build/gp2x-battlog -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/gp2x-battlog.cmake
# Packages: gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib (scripts/deps cross).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BATTMON_MACHINE gp2x)
# A console program over the layer (both console builds); battlog alone (this build only).
set(BATTMON_CONSOLE ON)
set(BATTMON_CONSOLE_BATTLOG ON)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_C_FLAGS_INIT "-march=armv4t -marm -mfloat-abi=soft -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -marm -mfloat-abi=soft -ffunction-sections -fdata-sections")
set(CMAKE_ASM_FLAGS_INIT "-march=armv4t -marm")
# The system layer's _start replaces newlib's crt0, which moves the stack and fails under Linux.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -nostartfiles -Wl,--gc-sections -Wl,-z,noexecstack")
set(CMAKE_FIND_ROOT_PATH /usr/lib/arm-none-eabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs of the configure step are not linked: they would lack the start-up.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# ARMv4T and nothing later: an instruction of ARMv5 or above faults on this core.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu ti925t)
