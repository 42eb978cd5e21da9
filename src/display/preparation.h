// The picture preparation: done once at start-up, after the three pictures are loaded, so that
// every frame draws the same pixels for less work (the figures are in preparation.cpp).
#pragma once
#include <SDL.h>

// Prepares the background, the meter and the frame in AppState.Surfaces for the screen in slot 0:
// an opaque background is kept in the screen's format, and the meter and the frame are marked for
// run-length blits where those draw alike. A picture that cannot be prepared stays as it was.
void PreparePictures();

// True when every pixel of a 32-bit picture with an alpha channel has alpha 255; false for any
// other picture, which cannot be judged.
bool IsOpaque(SDL_Surface *picture);
// The picture itself, or, when it is opaque, its copy in the screen's format (the picture is then
// freed). A copy that cannot be made leaves the picture as it is.
SDL_Surface *KeepOpaqueAsScreenFormat(SDL_Surface *picture);
// True when the run-length blit of a 32-bit alpha picture onto a 16-bit screen draws what the
// plain alpha blit draws: no pixel has an alpha from 248 to 254. False for any other picture or screen.
bool DrawsAlikeRunLength(SDL_Surface *picture, const SDL_Surface *screen);
// Marks the picture for run-length blits when they draw alike; otherwise leaves it as it is.
void UseRunLengthWhereAlike(SDL_Surface *picture, const SDL_Surface *screen);
