/*
 * Turns SDL events into changes of the shared AppState. ActionOf reduces an event to one action,
 * and HandleEvents applies it to the mode or the quit flag; events without an action change
 * neither.
 */
#include "app/input.h"

#include "state/state.h"

namespace {
enum Action { ActionNone, ActionNext, ActionPrevious, ActionQuit };

Action ActionOf(const SDL_Event &event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RIGHT: return ActionNext;
        case SDLK_LEFT: return ActionPrevious;
        case SDLK_ESCAPE: return ActionQuit;
        default: return ActionNone;
      }
    case SDL_JOYBUTTONDOWN:
      switch (event.jbutton.button) {
        case ButtonR: return ActionNext;
        case ButtonL: return ActionPrevious;
        case ButtonStart: return ActionQuit;
        default: return ActionNone;
      }
    case SDL_QUIT: return ActionQuit;
    default: return ActionNone;
  }
}
}  // namespace

// Wraps from ModeDebug, the highest mode, back to ModeF100.
uint8_t NextMode(uint8_t mode) {
  uint8_t next = (uint8_t)(mode + 1);
  return next > ModeDebug ? ModeF100 : next;
}

uint8_t PreviousMode(uint8_t mode) { return mode == ModeF100 ? ModeDebug : (uint8_t)(mode - 1); }

// A quit does not stop the draining: events queued behind it are still applied.
void HandleEvents(SDL_Event *event) {
  while (SDL_PollEvent(event)) {
    Action action = ActionOf(*event);
    if (action == ActionNone) continue;
    if (action == ActionNext) AppState.Mode = NextMode(AppState.Mode);
    if (action == ActionPrevious) AppState.Mode = PreviousMode(AppState.Mode);
    if (action == ActionQuit) AppState.Done = 1;
    // WaitCycle adds one more after this, so Tick passes CycleSteps and its loop test fails.
    AppState.Tick = CycleSteps;
  }
}
