# End-to-end tests of the built program: display.

# A real X window: needs the Xlib headers for screenshots and the close request.
pkg_check_modules(X11 QUIET IMPORTED_TARGET x11)
if(X11_FOUND)
  battmon_test(display_window_test E2E
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_window_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/xwindow.cpp
    LIBS PkgConfig::SDL PkgConfig::X11)
else()
  message(WARNING "libx11-dev is missing: the real-window tests of the display are not built")
endif()
