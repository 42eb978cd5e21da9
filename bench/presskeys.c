/* Sends key presses with XTest and prints, for each, the monotonic clock in nanoseconds taken
 * just before the press is sent: presskeys COUNT KEYSYM (to the focused window of $DISPLAY).
 * The gaps between presses vary from 600 to 990 ms so that presses fall at every point of the
 * receiver's 20 ms sleep. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void SleepMs(long ms) {
  struct timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000L;
  nanosleep(&t, NULL);
}

int main(int argc, char **argv) {
  Display *display;
  KeyCode code;
  int count, i, ignored;
  if (argc != 3) {
    fprintf(stderr, "usage: presskeys COUNT KEYSYM\n");
    return 2;
  }
  count = atoi(argv[1]);
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "presskeys: cannot open display\n");
    return 1;
  }
  if (!XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored)) {
    fprintf(stderr, "presskeys: no XTest extension\n");
    return 1;
  }
  code = XKeysymToKeycode(display, XStringToKeysym(argv[2]));
  if (!code) {
    fprintf(stderr, "presskeys: unknown key %s\n", argv[2]);
    return 1;
  }
  for (i = 0; i < count; ++i) {
    struct timespec now;
    SleepMs(600 + (i * 370) % 391);
    clock_gettime(CLOCK_MONOTONIC, &now);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    printf("%ld%09ld\n", (long)now.tv_sec, now.tv_nsec);
    fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
