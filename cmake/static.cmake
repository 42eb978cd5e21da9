# BATTMON_STATIC: everything Debian ships as an archive is linked from it: SDL, SDL_image, SDL_ttf,
# the image, font, X11 and text-mode (caca) libraries they are built on, libstdc++ and libgcc.
# Shared stay only the sound libraries SDL is linked against, ALSA and PulseAudio, which Debian
# ships without archives, with what they need (PulseAudio's libpulsecommon and D-Bus), and so the
# C library: they are built against the shared glibc, and one process holds one C library.
set(BATTMON_STATIC_EXTRA_MODULES "libpng;libjpeg;libtiff-4;libwebp;freetype2;x11;xext;slang;ncursesw" CACHE STRING
  "pkg-config modules the SDL libraries are built on whose .pc files leave them out (Debian's do)")
# The C library's parts: linked shared even where glibc's archives exist (see above).
set(BATTMON_STATIC_SHARED "c;m;dl;pthread;rt" CACHE STRING "Libraries always linked shared")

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
# The compiler's own C++ and support libraries, which the shared sound libraries do not need.
add_link_options(-static-libstdc++ -static-libgcc)
message(STATUS "Static linking: ${static_link}")
