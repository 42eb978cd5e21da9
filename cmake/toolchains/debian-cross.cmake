# What armel.cmake and s390x.cmake share: Debian's cross compilers for BATTMON_TRIPLET, an optional
# Debian root BATTMON_SYSROOT for that architecture, and qemu-user (BATTMON_EMULATOR) to run the results.
set(BATTMON_SYSROOT "" CACHE PATH "Debian root of the target architecture with the SDL packages, or empty")
# try_compile projects read this file again and need the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BATTMON_SYSROOT)

if(BATTMON_SYSROOT)
  set(CMAKE_SYSROOT ${BATTMON_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH ${BATTMON_SYSROOT})
  # pkg-config reads only the target's .pc files and prefixes their paths with the root.
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BATTMON_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR}
    "${BATTMON_SYSROOT}/usr/lib/${BATTMON_TRIPLET}/pkgconfig:${BATTMON_SYSROOT}/usr/share/pkgconfig")
  set(emulator_root ${BATTMON_SYSROOT})
else()
  set(CMAKE_FIND_ROOT_PATH /usr/${BATTMON_TRIPLET})
  set(ENV{PKG_CONFIG_LIBDIR} /usr/${BATTMON_TRIPLET}/lib/pkgconfig)
  set(emulator_root /usr/${BATTMON_TRIPLET})
  # Beside the compiler's own C library: a folder of the target's unpacked -dev packages (libpng and
  # zlib for battlog's chart), found through their .pc files; programs reach them by their RPATH.
  set(BATTMON_PACKAGES_ROOT "" CACHE PATH "Unpacked -dev packages of the target, for a build without BATTMON_SYSROOT")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BATTMON_PACKAGES_ROOT)
  if(BATTMON_PACKAGES_ROOT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${BATTMON_PACKAGES_ROOT})
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${BATTMON_PACKAGES_ROOT})
    set(ENV{PKG_CONFIG_LIBDIR} "${BATTMON_PACKAGES_ROOT}/usr/lib/${BATTMON_TRIPLET}/pkgconfig")
    # An RPATH, not a RUNPATH: libpng finds its zlib through the program's path as well.
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--disable-new-dtags")
  endif()
endif()
# -L: the dynamic loader and shared libraries come from the target's root.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BATTMON_EMULATOR} -L ${emulator_root})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
