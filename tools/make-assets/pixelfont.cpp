/*
 * Draws text by painting each inked glyph cell as a square of scale pixels through FillRect, which
 * brings clipping and blending with it.
 */
#include "pixelfont.h"

#include <cstring>

#include "battlog/chart/glyphs.h"

int TextWidth(const char *text, int scale) {
  int n = static_cast<int>(std::strlen(text));
  // The blank column after the last letter is not counted.
  return n == 0 ? 0 : (n * GlyphAdvance - 1) * scale;
}

void DrawText(Canvas &c, int x, int y, const char *text, Rgba colour, int scale) {
  for (int k = 0; text[k]; ++k) {
    const char *g = GlyphOf(text[k]);
    for (int row = 0; row < GlyphRows; ++row)
      for (int col = 0; col < GlyphColumns; ++col)
        if (GlyphInked(g, row, col))
          FillRect(c, x + (k * GlyphAdvance + col) * scale, y + row * scale, scale, scale, colour);
  }
}
