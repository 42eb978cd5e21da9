// The program-wide record and the settings fixed at build time.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdint.h>

// Reading modes; AppState.Mode always holds one of these.
const uint8_t ModeF100 = 0;
const uint8_t ModeF200 = 1;
const uint8_t ModeDebug = 2;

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

// The pacing is fixed when the program is built; a test build may choose other values.
#ifndef BATTMON_CYCLE_MS
#define BATTMON_CYCLE_MS 1000
#endif
#ifndef BATTMON_CYCLE_STEPS
#define BATTMON_CYCLE_STEPS 50
#endif
const uint16_t CycleMs = BATTMON_CYCLE_MS;
const uint16_t CycleSteps = BATTMON_CYCLE_STEPS;
const int32_t FontSize = 10;
const SDL_Color TextColor = {255, 255, 255, 0};
