// A tiny 5x7 capital-letter pixel font for the hints drawn into the pictures.
#pragma once

#include "canvas.h"

// Width in pixels of text at the given scale (one blank column between letters).
int TextWidth(const char *text, int scale = 1);
// Draws text with its top-left corner at (x, y); unknown characters draw as blanks.
void DrawText(Canvas &c, int x, int y, const char *text, Rgba colour, int scale = 1);
