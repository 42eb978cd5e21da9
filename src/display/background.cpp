#include "display/background.h"

#include "display/alphascan.h"

bool IsOpaque(SDL_Surface *picture) { return !MayHaveAlphaWithin(picture, 0, 254); }

SDL_Surface *KeepOpaqueAsScreenFormat(SDL_Surface *picture) {
  if (!picture || !IsOpaque(picture)) return picture;
  SDL_Surface *copy = SDL_DisplayFormat(picture);
  if (!copy) return picture;
  // The copy would inherit the alpha flag; without it the blit is a straight copy.
  SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
  SDL_FreeSurface(picture);
  return copy;
}
