// buttoncheck's screen: every button of the table as a box, filled while it is held, with the raw
// state in hex and in bits, so that an owner sees at once which raw bit each press sets. No SDL.
#pragma once
#include <stdint.h>

#include "battlog/chart/raster.h"

struct CheckView {
  bool HaveState;       // a state has been read
  uint32_t Raw;         // the last one
  const char *Problem;  // why nothing can be read, or NULL
  int SecondsLeft;
};

void DrawCheckView(Raster &r, int width, int height, const CheckView &view);
