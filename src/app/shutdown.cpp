#include "app/shutdown.h"

#include <iostream>

#include "state/state.h"
#include "display/statustext.h"

void Shutdown() {
  for (int slot = SlotBody; slot <= SlotFrame; ++slot) {
    std::cout << "Freeing surface " << slot << " at " << (const void *)AppState.Surfaces[slot] << std::endl;
    SDL_FreeSurface(AppState.Surfaces[slot]);
  }
  ReleaseTextLines();  // kept text lines go silently: the log names only the three pictures
  TTF_CloseFont(AppState.Font);
  TTF_Quit();
  SDL_Quit();
  std::cout << "Exited cleanly" << std::endl;
}
