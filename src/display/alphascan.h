// A look at the alpha values of a 32-bit picture, done once at start-up to choose its blit.
#pragma once
#include <SDL.h>

// True when some pixel's alpha lies in low..high, or when the picture cannot be judged (not
// 32 bits with an alpha channel, or not lockable): the caller then keeps the plain blit.
bool MayHaveAlphaWithin(SDL_Surface *picture, Uint32 low, Uint32 high);
