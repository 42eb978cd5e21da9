// The pictures' hints, drawn in the pixel font the battlog chart uses (src/battlog/chart/glyphs.h).
#pragma once

#include "canvas.h"

// Width in pixels of text at the given scale (one blank column between letters).
int TextWidth(const char *text, int scale = 1);
// Draws text with its top-left corner at (x, y).
void DrawText(Canvas &c, int x, int y, const char *text, Rgba colour, int scale = 1);
