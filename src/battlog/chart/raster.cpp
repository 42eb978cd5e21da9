/*
 * Paints palette indices into a picture that MakeRaster must size first. Lines are square pens
 * stamped along their path by FillRect, which does the clipping for both kinds.
 */
#include "battlog/chart/raster.h"

#include <stdlib.h>

void MakeRaster(Raster &r, int w, int h, const std::vector<Rgb> &palette) {
  r.w = w;
  r.h = h;
  r.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  r.palette = palette;
}

void FillRect(Raster &r, int x, int y, int w, int h, uint8_t colour) {
  int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  // A rectangle wholly outside leaves the loops empty.
  int x1 = x + w > r.w ? r.w : x + w, y1 = y + h > r.h ? r.h : y + h;
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) r.px[static_cast<size_t>(yy) * r.w + xx] = colour;
}

void DrawLine(Raster &r, int x0, int y0, int x1, int y1, int width, uint8_t colour) {
  DrawDashedLine(r, x0, y0, x1, y1, width, colour, 1, 0);
}

void DrawDashedLine(Raster &r, int x0, int y0, int x1, int y1, int width, uint8_t colour, int on, int off) {
  // Bresenham, with a square pen centred on each point.
  int dx = abs(x1 - x0), dy = -abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  // An even width leans right and down: 4 covers x0 - 1 to x0 + 2.
  int half = (width - 1) / 2;
  for (int step = 0;; ++step) {
    // on + off must not be 0; 8 and 6 draw steps 0 to 7 and skip 8 to 13.
    if (step % (on + off) < on) FillRect(r, x0 - half, y0 - half, width, width, colour);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}
