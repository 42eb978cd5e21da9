// The console build's SDL_image: IMG_Load of PNG files, from src/consolesdl/image.cpp over libpng.
// The declaration is SDL_image 1.2's, so the monitor's code is the same on the PC and the console.
#ifndef BATTMON_CONSOLESDL_SDL_IMAGE_H
#define BATTMON_CONSOLESDL_SDL_IMAGE_H

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// A PNG file as a new surface, laid out as SDL_image lays it out for its colour type; NULL with
// the reason in SDL_GetError. Only PNG: any other file is an unsupported format.
SDL_Surface *IMG_Load(const char *file);

#define IMG_SetError SDL_SetError
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
