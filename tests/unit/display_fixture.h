// The display's world as start-up leaves it: dummy video driver, 320x240x16 screen, the real
// pictures and font (loaded by start-up's own LoadImage), and the layout tables. Also records the blits and
// renders a frame makes.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/state.h"

std::string AssetPath(const char *name);

class DisplayScene : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the battery-meter picture and rebuilds the tables from it.
  void UseBattery(SDL_Surface *battery);
  void RebuildLayout();
  SDL_Surface *slots[SurfaceCount] = {};
};

// One blit as the display asked for it: the rectangles' values at the moment of the call.
struct BlitCall {
  SDL_Surface *src;
  SDL_Rect *srcRect;
  SDL_Rect *dstRect;
  SDL_Rect srcValue, dstValue;  // zero when the pointer is null
  SDL_Surface *dst;
  int srcW;  // the source may be released right after the blit
};
extern std::vector<BlitCall> Blits;  // filled while RecordBlits is true
extern bool RecordBlits;
extern std::vector<std::string> Rendered;  // texts given to the font, while RecordBlits is true
extern bool RenderNothing;                 // the font then renders no surface
