// The chart's text, in the shared pixel font.
#pragma once
#include <stdint.h>

#include "battlog/chart/glyphs.h"

struct Raster;

// Width in pixels of text at the given scale.
int TextWidth(const char *text, int scale);
// Draws text with its top-left corner at (x, y) in the palette colour given.
void DrawText(Raster &r, int x, int y, const char *text, uint8_t colour, int scale);
