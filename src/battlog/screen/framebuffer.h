// The console's screen as Linux's framebuffer device: its geometry asked of the driver, whole
// pictures written into the visible page with lseek and write. No SDL.
#pragma once
#include "battlog/chart/raster.h"

struct Screen {
  int Fd;
  int Width, Height;
  int Bits;        // 16 (RGB565, the console's) or 32 (XRGB8888)
  long LineBytes;  // from one row to the next
  long FirstByte;  // where the visible page starts
};

// Opens the framebuffer at path and learns its geometry; false (and nothing open) when there is
// none, or none this code can draw on. A regular file of the console's screen size (ScreenW x
// ScreenH at ScreenBpp bits, state/config.h) stands for the console's framebuffer, as tests use it.
bool OpenScreen(const char *path, Screen &screen);
// Writes r, which has the screen's size, into the visible page; false when a write failed.
bool ShowRaster(const Screen &screen, const Raster &r);
void CloseScreen(Screen &screen);
