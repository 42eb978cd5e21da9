#include "display/background.h"

bool IsOpaque(SDL_Surface *picture) {
  const SDL_PixelFormat *f = picture->format;
  // Only the 32-bit alpha pictures of start-up are judged; anything else keeps its own blit.
  if (f->BytesPerPixel != 4 || f->Amask == 0) return false;
  if (SDL_LockSurface(picture) < 0) return false;
  bool opaque = true;
  const Uint8 *row = static_cast<const Uint8 *>(picture->pixels);
  for (int y = 0; opaque && y < picture->h; ++y, row += picture->pitch) {
    const Uint32 *pixel = reinterpret_cast<const Uint32 *>(row);
    for (int x = 0; x < picture->w; ++x)
      if ((pixel[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(picture);
  return opaque;
}

SDL_Surface *KeepOpaqueAsScreenFormat(SDL_Surface *picture) {
  if (!picture || !IsOpaque(picture)) return picture;
  SDL_Surface *copy = SDL_DisplayFormat(picture);
  if (!copy) return picture;
  // The copy would inherit the alpha flag; without it the blit is a straight copy.
  SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
  SDL_FreeSurface(picture);
  return copy;
}
