#include "app/loop.h"

#include "app/input.h"
#include "battery/sampling.h"
#include "display/screen.h"
#include "state/state.h"

void WaitCycle() {
  AppState.Tick = 0;
  uint16_t steps = CycleSteps;  // not a constant expression: a build with no steps must still compile
  if (steps == 0) return;
  // An input that ends the wait sets Tick to CycleSteps (HandleEvents): one bound for both.
  do {
    HandleEvents(&AppState.Event);
    SDL_Delay(CycleMs / steps);
    ++AppState.Tick;
  } while (steps > AppState.Tick);
}

void RunCycle() {
  uint16_t reading = ReadBattery(AppState.Mode);
  DrawScreen(reading);
  SDL_Flip(AppState.Surfaces[SlotScreen]);
  WaitCycle();
}

void RunLoop() {
  while (!AppState.Done) RunCycle();
}
