#include "app/shutdown.h"

#include <iostream>

#include "state/state.h"

void Shutdown() {
  for (int slot = SlotBody; slot <= SlotFrame; ++slot) {
    std::cout << "Freeing surface " << slot << " at " << (const void *)AppState.Surfaces[slot] << std::endl;
    SDL_FreeSurface(AppState.Surfaces[slot]);
  }
  TTF_CloseFont(AppState.Font);
  TTF_Quit();
  SDL_Quit();
  std::cout << "Exited cleanly" << std::endl;
}
