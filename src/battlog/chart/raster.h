// A picture in memory as palette indices, and the few drawing operations the chart needs.
#pragma once
#include <stdint.h>

#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

struct Raster {
  int w, h;
  std::vector<uint8_t> px;   // row-major palette indices, w * h
  std::vector<Rgb> palette;  // at most 256 colours
};

// A w x h raster filled with palette entry 0.
void MakeRaster(Raster &r, int w, int h, const std::vector<Rgb> &palette);
// Everything outside the raster is clipped.
void FillRect(Raster &r, int x, int y, int w, int h, uint8_t colour);
// A line of the given width (in pixels) from (x0, y0) to (x1, y1).
void DrawLine(Raster &r, int x0, int y0, int x1, int y1, int width, uint8_t colour);
// The same line in dashes: on pixels drawn, then off pixels left, along its length.
void DrawDashedLine(Raster &r, int x0, int y0, int x1, int y1, int width, uint8_t colour, int on, int off);
