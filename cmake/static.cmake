# BATTMON_STATIC: SDL, SDL_image, SDL_ttf and what they need are linked from their archives where
# archives exist, and from shared libraries where none does (the sound servers here).
# The C library stays shared: SDL loads drivers at run time, which a static glibc cannot do safely.
set(BATTMON_STATIC_EXTRA_MODULES "libpng;libjpeg;libtiff-4;libwebp;freetype2;x11;xext" CACHE STRING
  "pkg-config modules the SDL libraries are built on whose .pc files leave them out (Debian's do)")
# The C library's parts, and libraries whose .pc files do not name what their archives need.
set(BATTMON_STATIC_SHARED "c;m;dl;pthread;rt;caca" CACHE STRING "Libraries always linked shared")

set(static_modules sdl SDL_image SDL_ttf)
foreach(module IN LISTS BATTMON_STATIC_EXTRA_MODULES)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --exists ${module} RESULT_VARIABLE missing)
  if(NOT missing)
    list(APPEND static_modules ${module})
  endif()
endforeach()
pkg_check_modules(SDL_STATIC REQUIRED ${static_modules})

set(static_link)
foreach(lib IN LISTS SDL_STATIC_STATIC_LIBRARIES)
  if(NOT lib IN_LIST BATTMON_STATIC_SHARED)
    # One cache entry per library, so a person can point one at another archive.
    find_library(BATTMON_ARCHIVE_${lib} NAMES lib${lib}.a HINTS ${SDL_STATIC_STATIC_LIBRARY_DIRS})
  endif()
  if(NOT lib IN_LIST BATTMON_STATIC_SHARED AND BATTMON_ARCHIVE_${lib})
    list(APPEND static_link ${BATTMON_ARCHIVE_${lib}})
  else()
    list(APPEND static_link -l${lib})
  endif()
endforeach()
list(APPEND static_link ${SDL_STATIC_STATIC_LDFLAGS_OTHER})
# Archives name each other in any order; a linker group resolves them in one pass.
set_property(TARGET PkgConfig::SDL PROPERTY INTERFACE_LINK_LIBRARIES
  "-Wl,--start-group" ${static_link} "-Wl,--end-group")
message(STATUS "Static linking: ${static_link}")
