# Unit tests of src/display and of the pictures.

battmon_unit_test(display_assets_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_assets_test.cpp
  LIBS PkgConfig::SDL)
add_dependencies(display_assets_test make-assets)
target_compile_definitions(display_assets_test PRIVATE
  BATTMON_MAKE_ASSETS="$<TARGET_FILE:make-assets>"
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  BATTMON_PACKAGING_DIR="${CMAKE_SOURCE_DIR}/packaging")

# Storage for the tables fails on demand through the nothrow operators new[] and new, whose
# link names spell the target's size_t: m for unsigned long (64-bit), j for unsigned int (32-bit).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <cstddef>
#include <type_traits>
static_assert(std::is_same<std::size_t, unsigned int>::value, \"\");
int main() { return 0; }" BATTMON_SIZE_T_IS_UNSIGNED_INT)
if(BATTMON_SIZE_T_IS_UNSIGNED_INT)
  set(size_code j)
else()
  set(size_code m)
endif()
battmon_unit_test(display_layout_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS display
  WRAP _Zna${size_code}RKSt9nothrow_t _Znw${size_code}RKSt9nothrow_t)
target_compile_definitions(display_layout_test PRIVATE
  BATTMON_NEW_ARRAY_NOTHROW=_Zna${size_code}RKSt9nothrow_t BATTMON_NEW_NOTHROW=_Znw${size_code}RKSt9nothrow_t)

# Frames on the dummy driver with the real pictures and font; blits and renders are recorded.
battmon_unit_test(display_drawing_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_screen_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_statustext_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_recorder.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS appcore
  WRAP SDL_UpperBlit TTF_RenderText_Blended)

# Frames compared pixel by pixel with the reference frames under tests/reference/display.
battmon_unit_test(display_frames_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_frames_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
  LIBS appcore)
target_compile_definitions(display_frames_test PRIVATE
  BATTMON_REFERENCE_DIR="${CMAKE_SOURCE_DIR}/tests/reference/display")

foreach(t display_drawing_test display_frames_test)
  target_compile_definitions(${t} PRIVATE
    BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
    BATTMON_FONT="${BATTMON_FONT_SOURCE}")
endforeach()
# The manual page, whose status-line examples the drawing test checks.
target_compile_definitions(display_drawing_test PRIVATE BATTMON_MANUAL="${CMAKE_SOURCE_DIR}/packaging/battmon.1")

# The cheaper frame against the plain one, byte for byte; renders and frees are counted.
battmon_unit_test(display_savings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_savings_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_tables.cpp
          ${CMAKE_CURRENT_LIST_DIR}/display_recorder.cpp
  LIBS appcore
  WRAP SDL_UpperBlit TTF_RenderText_Blended SDL_FreeSurface)
target_compile_definitions(display_savings_test PRIVATE
  BATTMON_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
  BATTMON_FONT="${BATTMON_FONT_SOURCE}")
