// Link-time wraps that record what a frame blits and renders (tests linked with --wrap).
#include <SDL.h>
#include <SDL_ttf.h>

#include "display_fixture.h"

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
// The rectangles are copied before the real call because SDL writes the clipped rectangle back
// into dstrect; the pointers are kept beside the copies to show which object was passed.
int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (RecordBlits) {
    BlitCall c = {src, srcrect, dstrect, {0, 0, 0, 0}, {0, 0, 0, 0}, dst, src ? src->w : 0};
    if (srcrect) c.srcValue = *srcrect;
    if (dstrect) c.dstValue = *dstrect;
    Blits.push_back(c);
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

SDL_Surface *__real_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg);
SDL_Surface *__wrap_TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg) {
  if (RecordBlits) Rendered.push_back(text);
  // The text is recorded above this exit, so a line that fails to render still counts as tried.
  if (RenderNothing) return nullptr;
  return __real_TTF_RenderText_Blended(font, text, fg);
}
}
