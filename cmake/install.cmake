# Install rules and packages, in one of two layouts:
#   console  one folder battmon/ to copy onto the SD card, started by battmon.gpe; cpack -G ZIP
#   desktop  a battmon command, the program and its data, menu entry, icon, manual page; cpack -G DEB
set(BATTMON_LAYOUT desktop CACHE STRING "Install layout: console (an SD-card folder) or desktop")
set_property(CACHE BATTMON_LAYOUT PROPERTY STRINGS console desktop)
if(NOT BATTMON_LAYOUT MATCHES "^(console|desktop)$")
  message(FATAL_ERROR "BATTMON_LAYOUT is '${BATTMON_LAYOUT}'; it must be console or desktop")
endif()
set(BATTMON_VERSION ${PROJECT_VERSION})
# The project has no mail address of its own: a name and an address that says no one reads it.
set(BATTMON_MAINTAINER "battmon developers <noreply@battmon.invalid>" CACHE STRING "Maintainer named in the package")
# The changelog's newest entry names the version the packages carry.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog battmon_changelog_top LIMIT_COUNT 1)
# file(STRINGS) escapes the entry's "; urgency": unescaped, the message quotes the line as it stands.
string(REPLACE "\\;" ";" battmon_changelog_top "${battmon_changelog_top}")
if(NOT battmon_changelog_top MATCHES "^battmon \\(${BATTMON_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog's newest entry (${battmon_changelog_top}) is not for version "
    "${BATTMON_VERSION}, project()'s in CMakeLists.txt: add an entry for it")
endif()

set(battmon_pictures ${CMAKE_SOURCE_DIR}/assets/body.png ${CMAKE_SOURCE_DIR}/assets/battery.png
  ${CMAKE_SOURCE_DIR}/assets/frame.png)
set(battmon_packaging ${CMAKE_SOURCE_DIR}/packaging)
# A font that is itself a link would be installed as that link: the folder needs the file.
file(REAL_PATH ${BATTMON_FONT_SOURCE} battmon_font_file)

set(CPACK_PACKAGE_NAME battmon)
set(CPACK_PACKAGE_VERSION ${BATTMON_VERSION})
set(CPACK_PACKAGE_VENDOR "battmon developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battery monitor and logger for the GP2X handheld console")
set(CPACK_STRIP_FILES ON)
# No packages of the source tree: it holds the build folders.
set(CPACK_SOURCE_GENERATOR "")

if(BATTMON_LAYOUT STREQUAL console)
  install(TARGETS battmon DESTINATION battmon)
  install(PROGRAMS ${battmon_packaging}/battmon.gpe DESTINATION battmon)
  install(FILES ${battmon_pictures} ${battmon_packaging}/battmon.png DESTINATION battmon)
  # What a person finds beside the program: what it is, its buttons and log, and its licence.
  install(FILES ${battmon_packaging}/readme.txt DESTINATION battmon)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION battmon RENAME LICENSE.txt)
  # The SD card is vfat, which holds no links: the font goes in as a copy.
  install(FILES ${battmon_font_file} DESTINATION battmon RENAME libmono.ttf)
  # The font's licence asks that its notice go with every copy.
  set(BATTMON_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH
    "Copyright and licence of the font, shipped beside its copy as libmono-licence.txt")
  if(EXISTS ${BATTMON_FONT_LICENSE})
    install(FILES ${BATTMON_FONT_LICENSE} DESTINATION battmon RENAME libmono-licence.txt)
  else()
    message(WARNING "${BATTMON_FONT_LICENSE} is missing: the SD-card folder will lack the font's licence")
  endif()

  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # Named for the machine its program runs on: "gp2x" only from the console's own toolchain
  # (gp2x.cmake); any other build is an SD-card folder for its own machine, e.g. x86_64 or armel.
  if(NOT BATTMON_MACHINE)
    set(BATTMON_MACHINE ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  if(BATTMON_MACHINE STREQUAL gp2x)
    set(CPACK_PACKAGE_FILE_NAME battmon-${BATTMON_VERSION}-gp2x)
  else()
    set(CPACK_PACKAGE_FILE_NAME battmon-${BATTMON_VERSION}-${BATTMON_MACHINE}-sdcard)
  endif()
else()
  set(battmon_bindir bin)
  set(battmon_programdir lib/battmon)  # an ELF file has no place under share/
  set(battmon_datadir share/battmon)
  set(battmon_docdir share/doc/battmon)

  # The command finds the program and its data relative to itself.
  file(RELATIVE_PATH BATTMON_REL_DATADIR /p/${battmon_bindir} /p/${battmon_datadir})
  file(RELATIVE_PATH BATTMON_REL_PROGRAM /p/${battmon_bindir} /p/${battmon_programdir}/battmon)
  configure_file(${battmon_packaging}/battmon.in ${CMAKE_BINARY_DIR}/packaging/battmon @ONLY)

  # Manual page and changelog compressed as Debian wants them: best compression, no name or time.
  find_program(BATTMON_GZIP gzip REQUIRED)
  set(battmon_gzipped)
  foreach(doc battmon.1 changelog)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
      COMMAND ${BATTMON_GZIP} -9n -c ${battmon_packaging}/${doc} > ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
      DEPENDS ${battmon_packaging}/${doc})
    list(APPEND battmon_gzipped ${CMAKE_BINARY_DIR}/packaging/${doc}.gz)
  endforeach()
  add_custom_target(battmon-docs ALL DEPENDS ${battmon_gzipped})

  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/battmon DESTINATION ${battmon_bindir})
  install(TARGETS battmon DESTINATION ${battmon_programdir})
  install(FILES ${battmon_pictures} DESTINATION ${battmon_datadir})
  install(FILES ${battmon_packaging}/battmon.desktop DESTINATION share/applications)
  install(FILES ${battmon_packaging}/battmon.png DESTINATION share/icons/hicolor/32x32/apps)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/battmon.1.gz DESTINATION share/man/man1)
  install(FILES ${battmon_packaging}/copyright DESTINATION ${battmon_docdir})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${battmon_docdir})
  # The font is a link to the system's copy, not a copy of it: one font on the system to update.
  # Relative when both lie under the prefix, as Debian wants links within /usr.
  install(CODE "
    set(font \"${battmon_font_file}\")
    set(link_dir \"\${CMAKE_INSTALL_PREFIX}/${battmon_datadir}\")
    string(FIND \"\${font}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH font \"\${link_dir}\" \"\${font}\")
    endif()
    message(STATUS \"Linking: \$ENV{DESTDIR}\${link_dir}/libmono.ttf -> \${font}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${link_dir}\")
    file(CREATE_LINK \"\${font}\" \"\$ENV{DESTDIR}\${link_dir}/libmono.ttf\" SYMBOLIC)
  ")

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BATTMON_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_PACKAGE_DESCRIPTION "battmon shows the charge of the GP2X handheld's battery as a battery
meter, with the raw reading and the console model, and lets the user
switch between the F100, F200 and simulated readings. On a PC it opens a
320x240 window and simulates its readings.
.
battlog logs the battery until the power goes, estimates the time left
from the user's own earlier runs, and compares runs in a report with a
PNG chart. On a PC, battlog -debug simulates a discharge.")
  # The SDL 1.2 runtime packages (and the C and C++ libraries) come from what the program links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/install-battlog.cmake)
include(CPack)
