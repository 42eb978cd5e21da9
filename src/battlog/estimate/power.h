// External power, by the model: cells never read above what the likely states predict, so a
// reading well above the highest of them (MainsMarginCounts, more than a rest's recovery of 8-18
// counts) is a glitch once and the mains when the next agrees; on the mains the state is held (no
// time passes for the cells, no reading is taken in) until two readings in a row are back at
// what cells may give (the mains may have charged them, up to full: the references' top). The F200's states
// are not watched (a fuller state there is a waver at a boundary), nor the simulated readings of the debug
// mode.
#pragma once
#include <stdint.h>

const int32_t MainsMarginCounts = 30;
// Readings in a row that must agree before the state turns, either way.
const int32_t MainsAgree = 2;

struct PowerWatch {
  bool OnMains;
  int32_t Ceiling16;     // the highest reading the cells may give now
  int32_t Full16;        // the highest full cells give: the ceiling on the mains
  int32_t Above, Below;  // readings in a row above it, and back under it on the mains
};

enum PowerVerdict { PowerBattery, PowerGlitch, PowerMainsBegins, PowerOnMains, PowerMainsEnds };

// full16: the highest reading full cells give (also the ceiling before the first reading).
void StartPower(PowerWatch &w, int32_t full16);
// The ceiling, from the posterior's likely states.
void SetCeiling(PowerWatch &w, int32_t ceiling16);
PowerVerdict WatchPower(PowerWatch &w, uint16_t reading);
