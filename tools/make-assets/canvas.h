// An RGBA picture in memory and the few drawing operations the pictures need.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
  uint8_t r, g, b, a;
};

struct Canvas {
  int w = 0, h = 0;
  std::vector<Rgba> px;  // row-major, w * h
};

Canvas MakeCanvas(int w, int h, Rgba fill);
// Paints colour over the pixel with the given coverage (0..255), source-over.
void Blend(Canvas &c, int x, int y, Rgba colour, int coverage = 255);
void FillRect(Canvas &c, int x, int y, int w, int h, Rgba colour);
// A vertical gradient from top to bottom colour over the rectangle.
void FillGradient(Canvas &c, int x, int y, int w, int h, Rgba top, Rgba bottom);
// Rounded rectangle with soft (supersampled) corners.
void FillRoundRect(Canvas &c, int x, int y, int w, int h, int radius, Rgba colour);
// Triangle with soft edges; corners in pixel-space coordinates.
void FillTriangle(Canvas &c, double x0, double y0, double x1, double y1, double x2, double y2, Rgba colour);
// Copies a rectangle of src into dst mirrored left to right.
void MirrorInto(const Canvas &src, int sx, int sy, int w, int h, Canvas &dst, int dx, int dy);

Rgba Mix(Rgba a, Rgba b, int towardB);  // towardB 0..255
