/*
 * Walks the pixels row by row under a surface lock and stops at the first alpha inside the range.
 */
#include "display/alphascan.h"

bool MayHaveAlphaWithin(SDL_Surface *picture, Uint32 low, Uint32 high) {
  const SDL_PixelFormat *f = picture->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return true;
  if (SDL_LockSurface(picture) < 0) return true;
  bool found = false;
  const Uint8 *row = static_cast<const Uint8 *>(picture->pixels);
  // Rows advance by pitch, in bytes, because a row can be padded beyond its w pixels.
  for (int y = 0; !found && y < picture->h; ++y, row += picture->pitch) {
    const Uint32 *pixel = reinterpret_cast<const Uint32 *>(row);
    for (int x = 0; !found && x < picture->w; ++x) {
      const Uint32 alpha = (pixel[x] & f->Amask) >> f->Ashift;
      found = alpha >= low && alpha <= high;
    }
  }
  SDL_UnlockSurface(picture);
  return found;
}
