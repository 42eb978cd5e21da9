/*
 * Fills four tables in AppState from the sizes of the screen, battery and frame surfaces, which
 * must exist before BuildLayout runs. Two tables cut source pieces out of the pictures and two say
 * where the pieces land; DrawScreen pairs LRParts[i] with LRPos[i]. A failed allocation returns at
 * once, and the tables already built stay in AppState.
 */
#include "display/layout.h"

#include <stdio.h>

#include <new>

#include "state/state.h"
#include "display/placement.h"

namespace {

void LogRect(const char *table, int i, const SDL_Rect &r) {
  printf("%s[%i] - x=%i y=%i w=%i h=%i\n", table, i, r.x, r.y, r.w, r.h);
}

// Every value lands in a 16-bit field: its low 16 bits, x and y signed, w and h unsigned.
SDL_Rect Rect(int x, int y, int w, int h) {
  SDL_Rect r;
  r.x = static_cast<Sint16>(x);
  r.y = static_cast<Sint16>(y);
  r.w = static_cast<Uint16>(w);
  r.h = static_cast<Uint16>(h);
  return r;
}

}  // namespace

int BuildLayout() {
  const int sw = AppState.Surfaces[SlotScreen]->w;
  const int sh = AppState.Surfaces[SlotScreen]->h;
  const int bw = AppState.Surfaces[SlotBattery]->w;
  const int bh = AppState.Surfaces[SlotBattery]->h;
  const int fw = AppState.Surfaces[SlotFrame]->w;

  // "coodinates" in the four messages below is the program's exact output, which tests and users
  // match: not to be corrected.
  AppState.BattLvs = new (std::nothrow) SDL_Rect[4];
  if (!AppState.BattLvs) {
    puts("Unable to allocate the battery meter's coodinates. BattLvs still points to NULL");
    return 8;
  }
  for (int i = 0; i < 4; ++i) {
    // Integer division drops the remainder: a picture 50 high gives bands of 12 at y 0, 12, 24 and
    // 36, and its last 2 rows fall in no band.
    AppState.BattLvs[i] = Rect(0, i * (bh / 4), bw, bh / 4);
    LogRect("BattLvs", i, AppState.BattLvs[i]);
  }

  AppState.BattPos = new (std::nothrow) SDL_Rect;
  if (!AppState.BattPos) {
    puts("Unable to allocate the battery meter's position coodinates. BattPos still points to NULL");
    return 9;
  }
  *AppState.BattPos = Rect(sw / 2 - bw / 2, MeterY(sh, bh, FontSize), 0, 0);
  LogRect("BattPos", 0, *AppState.BattPos);

  AppState.LRParts = new (std::nothrow) SDL_Rect[3];
  if (!AppState.LRParts) {
    puts("Unable to allocate the LR frame's coodinates. LRParts still points to NULL");
    return 10;
  }
  AppState.LRParts[0] = Rect(0, 0, fw / 2, LRCellH);
  AppState.LRParts[1] = Rect(fw / 2, 0, fw / 2, LRCellH);
  AppState.LRParts[2] = Rect(0, LRCellH, fw / 2, LRCellH);
  for (int i = 0; i < 3; ++i) LogRect("LRParts", i, AppState.LRParts[i]);

  AppState.LRPos = new (std::nothrow) SDL_Rect[3];
  if (!AppState.LRPos) {
    puts("Unable to allocate the LR frame's position coodinates. LRPos still points to NULL");
    return 11;
  }
  // Top left, top right and bottom right corners. Width and height stay 0 because SDL_BlitSurface
  // reads only x and y from a destination.
  AppState.LRPos[0] = Rect(0, 0, 0, 0);
  // With sw 320 and fw 101 the cell is 50 wide, so x is 270.
  AppState.LRPos[1] = Rect(sw - AppState.LRParts[1].w, 0, 0, 0);
  AppState.LRPos[2] = Rect(sw - AppState.LRParts[2].w, sh - AppState.LRParts[2].h, 0, 0);
  for (int i = 0; i < 3; ++i) LogRect("LRPos", i, AppState.LRPos[i]);
  return 0;
}
