# The console's own IMG_Load and TTF_* (src/consolesdl) against Debian's real SDL_image and SDL_ttf.
# The module is built here under names of its own (consolesdl_renames.h) over this machine's SDL,
# libpng and FreeType, so both live in one program.
pkg_check_modules(CONSOLESDL_SDL REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(CONSOLESDL_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
battmon_consolesdl_library(consolesdl_renamed
  SDL PkgConfig::CONSOLESDL_SDL PNG PkgConfig::PNG FREETYPE PkgConfig::CONSOLESDL_FREETYPE
  PRIVATE_HEADERS OPTIONS -include ${CMAKE_CURRENT_LIST_DIR}/consolesdl_renames.h)

# The texts come from the monitor's own DrawStatusText, recorded as the font is asked for them.
battmon_test(consolesdl_match_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/consolesdl_match_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_recorder.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS consolesdl_renamed appcore battery_fake_devices PkgConfig::PNG
  WRAP SDL_UpperBlit TTF_RenderText_Blended)
target_compile_definitions(consolesdl_match_test PRIVATE
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  BATTMON_FONT="${BATTMON_FONT_SOURCE}")
