// Xlib helpers for end-to-end tests in a real window: find, focus, key, screenshot, close request.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A screenshot as 0xRRGGBB values, row-major.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Gives the window the keyboard focus and types one key (an xdotool key name).
bool PressKey(const std::string &display, unsigned long window, const std::string &key);
// The window's contents as they are on the screen; false when it cannot be read.
bool GrabWindow(const std::string &display, unsigned long window, Shot &shot);
// Asks the window to close the way a window manager's close button does (WM_DELETE_WINDOW).
bool SendDeleteWindow(const std::string &display, unsigned long window);
// Writes a screenshot as a binary PPM (for a person looking at a failure).
bool SavePpm(const Shot &shot, const std::string &path);
