# Unit tests of src/display and of the pictures.

battmon_test(display_assets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_assets_test.cpp
  LIBS PkgConfig::SDL)
add_dependencies(display_assets_test make-assets)
target_compile_definitions(display_assets_test PRIVATE
  BATTMON_MAKE_ASSETS="$<TARGET_FILE:make-assets>"
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  BATTMON_PACKAGING_DIR="${CMAKE_SOURCE_DIR}/packaging")

# Storage for the tables fails on demand: the test replaces the nothrow operators new and new[].
battmon_test(display_layout_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS display)

# Frames on the dummy driver with the real pictures and font; blits and renders are recorded.
battmon_test(display_drawing_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_screen_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_statustext_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_recorder.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS appcore battery_fake_devices
  WRAP SDL_UpperBlit TTF_RenderText_Blended)

# Frames compared pixel by pixel with the reference frames under tests/reference/display.
battmon_test(display_frames_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_frames_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS appcore battery_fake_devices)
target_compile_definitions(display_frames_test PRIVATE
  BATTMON_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference/display")

foreach(t display_drawing_test display_frames_test)
  target_compile_definitions(${t} PRIVATE
    BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    BATTMON_FONT="${BATTMON_FONT_SOURCE}")
endforeach()
# The manual page, whose status-line examples the drawing test checks.
target_compile_definitions(display_drawing_test PRIVATE BATTMON_MANUAL="${CMAKE_SOURCE_DIR}/packaging/battmon.1")

# Frames from the prepared pictures against plain ones, byte for byte; renders and frees are counted.
battmon_test(display_preparation_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_preparation_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_recorder.cpp
  LIBS appcore battery_fake_devices
  WRAP SDL_UpperBlit TTF_RenderText_Blended SDL_FreeSurface)
target_compile_definitions(display_preparation_test PRIVATE
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  BATTMON_FONT="${BATTMON_FONT_SOURCE}")
