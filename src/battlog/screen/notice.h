// A line of text on the console's own screen, for a person who started battlog from the menu: it
// tells what battlog did (logging to a file, stopped, or why not) before the menu comes back.
#pragma once
#include "battlog/chart/raster.h"

// The environment variable naming the framebuffer to draw on (the console's launchers set
// /dev/fb0); unset, battlog draws nothing, as on a PC.
extern const char *const ScreenVariable;

// The notice at the screen's size: the text in large letters, broken between words to fit.
void DrawNotice(Raster &r, int width, int height, const char *text);
// Draws the notice on the screen ScreenVariable names, if any; whatever fails, nothing is said.
void ShowNotice(const char *text);
