# Unit tests of src/display and of the pictures.

battmon_unit_test(display_assets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_assets.cpp
  LIBS PkgConfig::SDL)
add_dependencies(display_assets make-assets)
target_compile_definitions(display_assets PRIVATE
  BATTMON_MAKE_ASSETS="$<TARGET_FILE:make-assets>"
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
