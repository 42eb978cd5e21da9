// Alpha pictures blitted in SDL's run-length form where that draws the very same pixels.
#pragma once
#include <SDL.h>

// True when the run-length blit of a 32-bit alpha picture onto a 16-bit screen draws what the
// plain alpha blit draws: no pixel has an alpha from 248 to 254.
bool DrawsAlikeRunLength(SDL_Surface *picture, const SDL_Surface *screen);
// Marks the picture for run-length blits when they draw alike; otherwise leaves it as it is.
void UseRunLengthWhereAlike(SDL_Surface *picture, const SDL_Surface *screen);
