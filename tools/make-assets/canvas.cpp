/*
 * Paints shapes on a pixel array held in memory. The fill functions work out which pixels a shape
 * touches and how much of each it covers, then hand every pixel to Blend, which does the clipping
 * and the alpha arithmetic. MirrorInto bypasses Blend and copies pixels as they are.
 */
#include "canvas.h"

#include <cmath>

Canvas MakeCanvas(int w, int h, Rgba fill) {
  Canvas c;
  c.w = w;
  c.h = h;
  c.px.assign(static_cast<size_t>(w) * h, fill);
  return c;
}

Rgba Mix(Rgba a, Rgba b, int t) {
  // Adding 127 rounds to nearest; t = 0 gives exactly p and t = 255 exactly q.
  auto m = [t](int p, int q) { return static_cast<uint8_t>((p * (255 - t) + q * t + 127) / 255); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Blend(Canvas &c, int x, int y, Rgba s, int coverage) {
  // Clipping happens here, so the fill functions may run over the canvas edges.
  if (x < 0 || y < 0 || x >= c.w || y >= c.h || coverage <= 0) return;
  Rgba &d = c.px[static_cast<size_t>(y) * c.w + x];
  // Integer source-over on straight (not premultiplied) alpha, so the output is reproducible.
  int sa = s.a * coverage / 255;
  // The old pixel counts only as far as the new one lets it through. White with alpha 80 over an
  // opaque 60: sa = 80, da = 175, oa = 255, and the channel becomes (20400 + 10500 + 127) / 255 =
  // 121.
  int da = d.a * (255 - sa) / 255;
  int oa = sa + da;
  // Both are fully transparent; the division by oa below would be by zero.
  if (oa == 0) {
    d = {0, 0, 0, 0};
    return;
  }
  auto ch = [&](int sc, int dc) { return static_cast<uint8_t>((sc * sa + dc * da + oa / 2) / oa); };
  d = {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), static_cast<uint8_t>(oa)};
}

void FillRect(Canvas &c, int x, int y, int w, int h, Rgba colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(c, i, j, colour);
}

void FillGradient(Canvas &c, int x, int y, int w, int h, Rgba top, Rgba bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour.
    Rgba row = Mix(top, bottom, h > 1 ? j * 255 / (h - 1) : 0);
    for (int i = 0; i < w; ++i) Blend(c, x + i, y + j, row);
  }
}

namespace {

const int Sub = 4;  // 4x4 samples per pixel for soft edges

bool InRoundRect(double px, double py, int x, int y, int w, int h, int r) {
  if (px < x || py < y || px > x + w || py > y + h) return false;
  // Clamps the point to the rectangle inset by r. The distance to that nearest point exceeds r
  // only in the corners, outside their arcs.
  double cx = px < x + r ? x + r : (px > x + w - r ? x + w - r : px);
  double cy = py < y + r ? y + r : (py > y + h - r ? y + h - r : py);
  double dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy <= static_cast<double>(r) * r;
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line p lies.
double Edge(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void FillRoundRect(Canvas &c, int x, int y, int w, int h, int radius, Rgba colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      int in = 0;
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx)
          in += InRoundRect(i + (sx + 0.5) / Sub, j + (sy + 0.5) / Sub, x, y, w, h, radius);
      // 8 of 16 samples inside give a coverage of 127, all 16 give 255.
      Blend(c, i, j, colour, in * 255 / (Sub * Sub));
    }
}

void FillTriangle(Canvas &c, double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour) {
  int left = static_cast<int>(std::floor(std::fmin(x0, std::fmin(x1, x2))));
  int right = static_cast<int>(std::ceil(std::fmax(x0, std::fmax(x1, x2))));
  int top = static_cast<int>(std::floor(std::fmin(y0, std::fmin(y1, y2))));
  int bottom = static_cast<int>(std::ceil(std::fmax(y0, std::fmax(y1, y2))));
  double area = Edge(x0, y0, x1, y1, x2, y2);
  for (int j = top; j < bottom; ++j)
    for (int i = left; i < right; ++i) {
      int in = 0;
      for (int sy = 0; sy < Sub; ++sy)
        for (int sx = 0; sx < Sub; ++sx) {
          double px = i + (sx + 0.5) / Sub, py = j + (sy + 0.5) / Sub;
          // Dividing by the signed area makes all three weights non-negative inside, whichever way
          // round the corners are given.
          double a = Edge(x1, y1, x2, y2, px, py) / area;
          double b = Edge(x2, y2, x0, y0, px, py) / area;
          double g = Edge(x0, y0, x1, y1, px, py) / area;
          in += a >= 0 && b >= 0 && g >= 0;
        }
      Blend(c, i, j, colour, in * 255 / (Sub * Sub));
    }
}

// Source column 0 lands in column w - 1 of the target. Pixels are overwritten, alpha included, and
// nothing is clipped: both rectangles must lie within their canvases.
void MirrorInto(const Canvas &src, int sx, int sy, int w, int h, Canvas &dst, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      dst.px[static_cast<size_t>(dy + j) * dst.w + dx + (w - 1 - i)] =
          src.px[static_cast<size_t>(sy + j) * src.w + sx + i];
}
