// The program-wide record; the settings it is built with are in config.h.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdint.h>

#include "state/config.h"
#include "state/modes.h"

// Slots of AppState.Surfaces.
const int SlotScreen = 0;
const int SlotBody = 1;
const int SlotBattery = 2;
const int SlotFrame = 3;
const int SurfaceCount = 4;

struct AppStateRecord {
  SDL_Surface **Surfaces;  // screen, background, battery meter, LR frame
  uint8_t Done;            // quit flag, only ever 0 -> 1
  uint16_t Tick;           // wait sub-steps done in this cycle
  uint8_t Mode;
  int32_t Level;    // 0 full .. 3 empty, of the frame being drawn
  SDL_Event Event;  // the one record event polling fills
  SDL_Joystick *Joystick;
  TTF_Font *Font;
  SDL_Rect *LRParts;  // 3 source cells of frame.png
  SDL_Rect *LRPos;    // 3 screen positions of those cells
  SDL_Rect *BattLvs;  // 4 source bands of battery.png, one per level
  SDL_Rect *BattPos;  // 1 screen position of the meter band
};

// Zero at load: static storage.
extern AppStateRecord AppState;

const SDL_Color TextColor = {TextColorR, TextColorG, TextColorB, 0};
