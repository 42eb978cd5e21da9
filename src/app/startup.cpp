#include "app/startup.h"

#include <SDL_image.h>

#include <stdio.h>
#include <stdlib.h>

#include "state/state.h"
#include "battery/startmode.h"
#include "display/layout.h"
#include "display/preparation.h"

namespace {
// The settings spell SDL's flags as numbers, so that they need no SDL header: a mismatch fails the build.
typedef char
    VideoFlagsMatch[VideoFlags == (SDL_HWSURFACE | SDL_HWACCEL | SDL_SRCALPHA | SDL_DOUBLEBUF) ? 1 : -1];
typedef char InitFlagsMatch[InitFlags == (SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) ? 1 : -1];
}  // namespace

SDL_Surface *LoadImage(const char *file) {
  SDL_Surface *loaded = IMG_Load(file);
  if (!loaded) return NULL;
  SDL_Surface *converted = SDL_DisplayFormatAlpha(loaded);
  SDL_FreeSurface(loaded);
  return converted;
}

// Nothing acquired here is released on failure: the process is about to end.
int Init(const int &argc, char **argv) {
  if (SDL_Init(InitFlags) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  atexit(SDL_Quit);

  AppState.Joystick = SDL_JoystickOpen(0);
  if (!AppState.Joystick) printf("Unable to open joystick: %s\n", SDL_GetError());

  AppState.Surfaces = new SDL_Surface *[SurfaceCount]();
  AppState.Surfaces[SlotScreen] = SDL_SetVideoMode(ScreenW, ScreenH, ScreenBpp, VideoFlags);
  if (!AppState.Surfaces[SlotScreen]) {
    printf("Unable to set %ix%ix%i video: %s\n", ScreenW, ScreenH, ScreenBpp, SDL_GetError());
    return 2;
  }
  SDL_WM_SetCaption(WindowTitle, NULL);
  AppState.Surfaces[SlotBody] = LoadImage(BodyFile);
  if (!AppState.Surfaces[SlotBody]) {
    printf("Unable to load the background bitmap: %s\n", SDL_GetError());
    return 3;
  }
  AppState.Surfaces[SlotBattery] = LoadImage(BatteryFile);
  if (!AppState.Surfaces[SlotBattery]) {
    printf("Unable to load the battery meter bitmap: %s\n", SDL_GetError());
    return 4;
  }
  AppState.Surfaces[SlotFrame] = LoadImage(FrameFile);
  if (!AppState.Surfaces[SlotFrame]) {
    // "buttom's": the program's exact output, which scripts and tests match; not to be corrected.
    printf("Unable to load the LR buttom's frame bitmap: %s\n", SDL_GetError());
    return 5;
  }
  PreparePictures();
  if (TTF_Init() < 0) {
    printf("Error initializing SDL_ttf: %s\n", SDL_GetError());
    return 6;
  }
  AppState.Font = TTF_OpenFont(FontFile, FontSize);
  if (!AppState.Font) {
    printf("Error loading font: %s\n", SDL_GetError());
    return 7;
  }
  int code = BuildLayout();
  if (code != 0) return code;

  ProbeDevices();
  CheckDebugOption(argc, argv);
  SDL_ShowCursor(SDL_DISABLE);
  return 0;
}
