# The SD card's folder battmon/, zipped (scripts/package zip): the monitor, battlog and buttoncheck
# for the console with their launchers, the monitor's pictures, font and icon, a readme for the
# owner, and the licences of everything linked into the programs. Included by console-monitor.cmake.
set(BATTMON_VERSION ${PROJECT_VERSION})
set(card_packaging ${CMAKE_SOURCE_DIR}/packaging)
install(TARGETS battmon battlog buttoncheck DESTINATION battmon)
install(PROGRAMS ${card_packaging}/battmon.gpe ${card_packaging}/battlog.gpe ${card_packaging}/battlog-status.gpe
  ${card_packaging}/buttoncheck.gpe DESTINATION battmon)
install(FILES ${CMAKE_SOURCE_DIR}/assets/body.png ${CMAKE_SOURCE_DIR}/assets/battery.png
  ${CMAKE_SOURCE_DIR}/assets/frame.png ${card_packaging}/battmon.png ${card_packaging}/readme.txt DESTINATION battmon)
# The SD card is vfat, which holds no links: the font goes in as a copy of the file itself.
file(REAL_PATH ${BATTMON_FONT_SOURCE} card_font)
install(FILES ${card_font} DESTINATION battmon RENAME libmono.ttf)

# The licences, each beside what it covers. A missing one stops the configure: a zip without them
# may not be given away.
set(BATTMON_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The font's copyright and licence")
set(BATTMON_NEWLIB_LICENSE /usr/share/doc/libnewlib-arm-none-eabi/copyright CACHE FILEPATH "newlib's notices")
# GCC's copyright file holds the GPL and its runtime library exception, under which libstdc++ and
# libgcc go into a program; Debian's arm-none-eabi packages point to it.
file(GLOB card_gcc_copyright /usr/share/doc/gcc-*-base/copyright)
list(FILTER card_gcc_copyright INCLUDE REGEX "/gcc-[0-9]+-base/copyright$")
list(SORT card_gcc_copyright COMPARE NATURAL ORDER DESCENDING)
list(APPEND card_gcc_copyright /usr/share/doc/gcc-base/copyright)  # only named when none is there
list(GET card_gcc_copyright 0 card_gcc_copyright)
set(BATTMON_GCC_LICENSE ${card_gcc_copyright} CACHE FILEPATH "GCC's licence with its runtime library exception")
# SDL 1.2 is under the LGPL 2.1, which asks for its text; the libraries' notices are Debian's own
# copyright files of the very sources scripts/console-libs built (it unpacks them into work/NAME).
set(card_licences
  LICENSE.txt ${CMAKE_SOURCE_DIR}/LICENSE
  libmono-licence.txt ${BATTMON_FONT_LICENSE}
  newlib-licence.txt ${BATTMON_NEWLIB_LICENSE}
  gcc-runtime-licence.txt ${BATTMON_GCC_LICENSE}
  sdl-licence.txt ${BATTMON_CONSOLE_LIBS}/work/sdl/debian/copyright
  LGPL-2.1.txt /usr/share/common-licenses/LGPL-2.1
  freetype-licence.txt ${BATTMON_CONSOLE_LIBS}/work/freetype/debian/copyright
  libpng-licence.txt ${BATTMON_CONSOLE_LIBS}/work/libpng/debian/copyright
  zlib-licence.txt ${BATTMON_CONSOLE_LIBS}/work/zlib/debian/copyright)
while(card_licences)
  list(POP_FRONT card_licences name file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: the SD card's folder needs it as ${name}")
  endif()
  install(FILES ${file} DESTINATION battmon RENAME ${name})
endwhile()

set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_NAME battmon)
set(CPACK_PACKAGE_VERSION ${BATTMON_VERSION})
set(CPACK_PACKAGE_VENDOR "battmon developers")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_FILE_NAME battmon-${BATTMON_VERSION}-gp2x)
include(CPack)
