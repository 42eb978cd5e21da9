#include "display/runlength.h"

#include "display/alphascan.h"

// SDL's 16-bit alpha blit works with alpha / 8: it skips alpha 0 to 7 and copies alpha 248 and up.
// Its run-length form skips only alpha 0 (alpha 1 to 7 blend to the same pixel) and copies only
// alpha 255, so alpha 248 to 254 would be blended there instead of copied.
bool DrawsAlikeRunLength(SDL_Surface *picture, const SDL_Surface *screen) {
  return screen->format->BytesPerPixel == 2 && !MayHaveAlphaWithin(picture, 248, 254);
}

void UseRunLengthWhereAlike(SDL_Surface *picture, const SDL_Surface *screen) {
  if (picture && DrawsAlikeRunLength(picture, screen))
    SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
}
