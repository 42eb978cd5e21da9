#include "display/screen.h"

#include "state/state.h"
#include "battery/level.h"
#include "display/statustext.h"

void DrawScreen(uint16_t reading) {
  SDL_Surface **s = AppState.Surfaces;
  SDL_BlitSurface(s[SlotBody], NULL, s[SlotScreen], NULL);
  AppState.Level = LevelOf(reading);
  // The table elements themselves are the destinations: the blit writes the drawn
  // rectangle back into them, and later frames start from those values.
  SDL_BlitSurface(s[SlotBattery], &AppState.BattLvs[AppState.Level], s[SlotScreen], AppState.BattPos);
  DrawStatusText(reading);
  for (int i = 0; i < 3; ++i)
    SDL_BlitSurface(s[SlotFrame], &AppState.LRParts[i], s[SlotScreen], &AppState.LRPos[i]);
}
