// The console build's SDL_ttf: the calls the monitor makes, from src/consolesdl/text.cpp over
// FreeType. The names and declarations are SDL_ttf 2.0's, so the monitor's code is the same on
// the PC (the real library) and on the console (this one).
#ifndef BATTMON_CONSOLESDL_SDL_TTF_H
#define BATTMON_CONSOLESDL_SDL_TTF_H

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ConsoleFont TTF_Font;

// 0 once FreeType is ready (counted: each call needs a TTF_Quit), -1 with the reason in SDL_GetError.
int TTF_Init(void);
// How many TTF_Init calls are not yet matched by TTF_Quit.
int TTF_WasInit(void);
void TTF_Quit(void);

// The font's first face at ptsize points (72 dpi); NULL with the reason in SDL_GetError.
TTF_Font *TTF_OpenFont(const char *file, int ptsize);
void TTF_CloseFont(TTF_Font *font);

// In pixels: ascent - descent + 1, the baseline's distance from the top, the (negative) distance
// below it, and the distance from one line to the next.
int TTF_FontHeight(const TTF_Font *font);
int TTF_FontAscent(const TTF_Font *font);
int TTF_FontDescent(const TTF_Font *font);
int TTF_FontLineSkip(const TTF_Font *font);

// One character's box and advance in pixels: 0, or -1 when it cannot be loaded.
int TTF_GlyphMetrics(TTF_Font *font, Uint16 ch, int *minx, int *maxx, int *miny, int *maxy, int *advance);
// The size a Latin-1 text renders to: 0, or -1 when a character cannot be loaded.
int TTF_SizeText(TTF_Font *font, const char *text, int *w, int *h);
// A Latin-1 text in fg on a transparent 32-bit ARGB surface whose alpha is the glyphs' coverage;
// NULL with the reason in SDL_GetError (an empty text has zero width).
SDL_Surface *TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg);

#define TTF_SetError SDL_SetError
#define TTF_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
