// The program's three pictures. Their sizes are the ones the layout is worked out for:
// the background fills the 320x240 screen, the meter is four 64x25 bands (full at the top,
// empty at the bottom), the frame is two columns of 40 and rows of exactly 29.
#pragma once

#include "canvas.h"

Canvas DrawBody();
Canvas DrawBattery();
Canvas DrawFrame();
Canvas DrawIcon();
