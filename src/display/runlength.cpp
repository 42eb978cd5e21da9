#include "display/runlength.h"

// SDL's 16-bit alpha blit works with alpha / 8: it skips alpha 0 to 7 and copies alpha 248 and up.
// Its run-length form skips only alpha 0 (alpha 1 to 7 blend to the same pixel) and copies only
// alpha 255, so alpha 248 to 254 would be blended there instead of copied.
bool DrawsAlikeRunLength(SDL_Surface *picture, const SDL_Surface *screen) {
  const SDL_PixelFormat *f = picture->format;
  if (screen->format->BytesPerPixel != 2 || f->BytesPerPixel != 4 || f->Amask == 0) return false;
  if (SDL_LockSurface(picture) < 0) return false;
  bool alike = true;
  const Uint8 *row = static_cast<const Uint8 *>(picture->pixels);
  for (int y = 0; alike && y < picture->h; ++y, row += picture->pitch) {
    const Uint32 *pixel = reinterpret_cast<const Uint32 *>(row);
    for (int x = 0; x < picture->w; ++x) {
      Uint32 alpha = (pixel[x] & f->Amask) >> f->Ashift;
      if (alpha >= 248 && alpha < 255) {
        alike = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(picture);
  return alike;
}

void UseRunLengthWhereAlike(SDL_Surface *picture, const SDL_Surface *screen) {
  if (picture && DrawsAlikeRunLength(picture, screen))
    SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
}
