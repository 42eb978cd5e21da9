#include "app/loop.h"

#include "app/input.h"
#include "app/state.h"
#include "battery/sampling.h"
#include "display/screen.h"

void WaitCycle(uint16_t steps, uint16_t ms) {
  AppState.Tick = 0;
  if (steps == 0) return;
  do {
    HandleEvents(&AppState.Event);
    SDL_Delay(ms / steps);
    ++AppState.Tick;
  } while (steps > AppState.Tick);
}

void RunCycle(uint16_t steps, uint16_t ms) {
  uint16_t reading = ReadBattery(AppState.Mode);
  DrawScreen(reading);
  SDL_Flip(AppState.Surfaces[SlotScreen]);
  WaitCycle(steps, ms);
}

void RunLoop() {
  while (!AppState.Done) RunCycle(CycleSteps, CycleMs);
}
