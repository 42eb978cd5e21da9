/* The cheapest program with the monitor's pacing: one flip per cycle, then 50 times drain the
 * event queue and sleep 20 ms. Nothing is drawn; quit on the window's close button or Escape. */
#include <SDL.h>

#include <stdio.h>

int main(int argc, char **argv) {
  SDL_Surface *screen;
  SDL_Event event;
  int done = 0;
  int step;
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  screen = SDL_SetVideoMode(320, 240, 16, SDL_HWSURFACE | SDL_HWACCEL | SDL_SRCALPHA | SDL_DOUBLEBUF);
  if (!screen) {
    printf("Unable to set video: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  while (!done) {
    SDL_Flip(screen);
    for (step = 0; step < 50 && !done; ++step) {
      while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
          done = 1;
      SDL_Delay(20);
    }
  }
  SDL_Quit();
  return 0;
}
