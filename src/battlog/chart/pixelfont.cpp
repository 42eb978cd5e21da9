/*
 * Draws each inked glyph cell as a scale-sized square through FillRect, which clips it.
 */
#include "battlog/chart/pixelfont.h"

#include "battlog/chart/raster.h"

int TextWidth(const char *text, int scale) {
  int n = 0;
  while (text[n]) ++n;
  // No blank column follows the last letter: 3 letters at scale 2 give 34.
  return n == 0 ? 0 : (n * GlyphAdvance - 1) * scale;
}

void DrawText(Raster &r, int x, int y, const char *text, uint8_t colour, int scale) {
  for (int k = 0; text[k]; ++k) {
    const char *g = GlyphOf(text[k]);
    for (int row = 0; row < GlyphRows; ++row)
      for (int col = 0; col < GlyphColumns; ++col)
        if (GlyphInked(g, row, col))
          FillRect(r, x + (k * GlyphAdvance + col) * scale, y + row * scale, scale, scale, colour);
  }
}
