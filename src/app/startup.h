// Start-up: everything the main loop needs, in one fixed order.
#pragma once
#include <SDL.h>

// 0, or the code 1..11 of the first step that failed (its message already printed).
int Init(const int &argc, char **argv);
// A picture converted to the display's format with alpha, or null; the caller owns it.
SDL_Surface *LoadImage(const char *file);
