// Positions of the meter and the two text lines, computed from sizes and the font size
// (which is fixed at build time, so these take it as a parameter for testing).
#pragma once
#include <stdint.h>

// Top of the meter band: centres band, gap of 1.2 x fontSize and one text line vertically.
int32_t MeterY(int32_t screenH, int32_t batteryH, int32_t fontSize);
// Status line, 1.2 x fontSize below bandBottom (the meter's y plus one band's height).
int32_t StatusLineY(int32_t bandBottom, int32_t fontSize);
// Model line at the top of the screen.
int32_t ModelLineY(int32_t fontSize);
// Left edge of a line textW wide centred on a screen screenW wide.
int32_t CentredX(int32_t screenW, int32_t textW);
