// Releases the pictures and the font and closes SDL_ttf and SDL after a clean run.
#pragma once

void Shutdown();
