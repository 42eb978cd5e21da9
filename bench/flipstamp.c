/* Preloaded into a program (LD_PRELOAD) to time its frames: every SDL_Flip appends the monotonic
 * clock in nanoseconds to the file named by BENCH_FLIP_LOG, then flips as usual. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* RTLD_NEXT */
#endif
#include <SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int SDL_Flip(SDL_Surface *screen) {
  static union {
    void *symbol;
    int (*flip)(SDL_Surface *);
  } real;
  static FILE *log;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (!real.symbol) {
    const char *path = getenv("BENCH_FLIP_LOG");
    real.symbol = dlsym(RTLD_NEXT, "SDL_Flip");
    if (path) log = fopen(path, "a");
  }
  if (log) {
    fprintf(log, "%ld%09ld\n", (long)now.tv_sec, now.tv_nsec);
    fflush(log);
  }
  return real.flip ? real.flip(screen) : -1;
}
