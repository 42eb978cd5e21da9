// The one small bitmap font of printable ASCII, shared by the chart and by the tool that draws the
// monitor's pictures: 5x7 letters, descenders in an eighth row. Plain data, no drawing.
#pragma once

const int GlyphFirst = 32;  // the space
const int GlyphLast = 126;  // the tilde; anything outside draws as '?'
const int GlyphColumns = 5;
const int GlyphRows = 8;     // seven above the baseline, one below
const int GlyphAdvance = 6;  // one blank column between letters

// The glyph of ch, to be read with GlyphInked.
const char *GlyphOf(char ch);
bool GlyphInked(const char *glyph, int row, int col);
