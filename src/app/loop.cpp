#include "app/loop.h"

#include "app/input.h"
#include "battery/sampling.h"
#include "display/screen.h"
#include "state/state.h"

void WaitCycle(uint16_t steps, uint16_t ms) {
  AppState.Tick = 0;
  if (steps == 0) return;
  // An input that ends the wait sets Tick to CycleSteps (HandleEvents), which ends any wait of
  // no more steps than that.
  do {
    HandleEvents(&AppState.Event);
    SDL_Delay(ms / steps);
    ++AppState.Tick;
  } while (steps > AppState.Tick);
}

void RunCycle() {
  uint16_t reading = ReadBattery(AppState.Mode);
  DrawScreen(reading);
  SDL_Flip(AppState.Surfaces[SlotScreen]);
  WaitCycle(CycleSteps, CycleMs);
}

void RunLoop() {
  while (!AppState.Done) RunCycle();
}
