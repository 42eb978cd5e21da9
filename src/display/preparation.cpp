// Why: unprepared, a steady frame took 1,764,230 instructions, 1,596,505 of them blending an opaque
// background; prepared pictures draw the same pixels in 258,948 (callgrind, docs/performance.md).
#include "display/preparation.h"

#include "state/state.h"

namespace {

// True when some pixel's alpha lies in low..high, or when the picture cannot be judged (not
// 32 bits with an alpha channel, or not lockable): the caller then keeps the plain blit.
// Start-up's pictures always have 32 bits and alpha (LoadImage); a port may load others.
bool MayHaveAlphaWithin(SDL_Surface *picture, Uint32 low, Uint32 high) {
  const SDL_PixelFormat *f = picture->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return true;
  if (SDL_LockSurface(picture) < 0) return true;
  bool found = false;
  const Uint8 *row = static_cast<const Uint8 *>(picture->pixels);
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

}  // namespace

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

// SDL's 16-bit alpha blit works with alpha / 8: it skips alpha 0 to 7 and copies alpha 248 and up.
// Its run-length form skips only alpha 0 (alpha 1 to 7 blend to the same pixel) and copies only
// alpha 255, so alpha 248 to 254 would be blended there instead of copied. Other screen depths
// have other rules: the plain blit stays there.
bool DrawsAlikeRunLength(SDL_Surface *picture, const SDL_Surface *screen) {
  return screen->format->BytesPerPixel == 2 && !MayHaveAlphaWithin(picture, 248, 254);
}

void UseRunLengthWhereAlike(SDL_Surface *picture, const SDL_Surface *screen) {
  if (picture && DrawsAlikeRunLength(picture, screen))
    SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
}

void PreparePictures() {
  SDL_Surface **s = AppState.Surfaces;
  // Drawn whole every frame: an opaque background is then a plain copy instead of a blend.
  s[SlotBody] = KeepOpaqueAsScreenFormat(s[SlotBody]);
  // The meter and the frame cells are mostly clear or opaque: runs of those blit far cheaper.
  UseRunLengthWhereAlike(s[SlotBattery], s[SlotScreen]);
  UseRunLengthWhereAlike(s[SlotFrame], s[SlotScreen]);
}
