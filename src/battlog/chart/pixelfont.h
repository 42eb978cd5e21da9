// A small bitmap font of printable ASCII for the chart: 5x7 letters, descenders in an eighth row.
#pragma once
#include <stdint.h>

struct Raster;

const int GlyphFirst = 32;  // the space
const int GlyphLast = 126;  // the tilde; anything outside draws as '?'
const int GlyphColumns = 5;
const int GlyphRows = 8;     // seven above the baseline, one below
const int GlyphAdvance = 6;  // one blank column between letters

// Width in pixels of text at the given scale.
int TextWidth(const char *text, int scale);
// Draws text with its top-left corner at (x, y) in the palette colour given.
void DrawText(Raster *r, int x, int y, const char *text, uint8_t colour, int scale);
