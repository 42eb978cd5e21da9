// A picture without any translucent pixel kept in the screen's own format: a plain copy to draw.
#pragma once
#include <SDL.h>

// True when every pixel of a 32-bit picture with an alpha channel has alpha 255.
bool IsOpaque(SDL_Surface *picture);
// The picture itself, or, when it is opaque, its copy in the screen's format (the picture is then
// freed). A copy that cannot be made leaves the picture as it is.
SDL_Surface *KeepOpaqueAsScreenFormat(SDL_Surface *picture);
