// External power, seen in the F100's readings: a battery only falls, so
// readings that stand well above the lowest the run has reached, several in a row, mean the console
// is on the mains (a jump to the charger's level, or a steady rise while the cells charge). It is
// off the mains again once the readings stand well below the highest seen on it, several in a row.
// A single glitch, either way, moves nothing. The F200's states are not watched (a fuller state
// there is a waver at a boundary), nor the simulated readings of the debug mode.
#pragma once
#include <stdint.h>

// Counts above the run's lowest reading that mean external power.
const int32_t MainsRise = 12;
// Readings in a row that must agree before the state turns, either way.
const int32_t MainsReadings = 3;

struct MainsWatch {
  bool OnMains;
  bool Started;
  int32_t Last[2];  // the two readings before, for a median of three that a glitch cannot move
  int32_t Seen;
  int32_t Low;   // on battery: the lowest median since the run (or its last time on mains) began
  int32_t Peak;  // on the mains: the highest reading
  int32_t Run;   // readings in a row that point to the other state
};

void StartMains(MainsWatch &m);
// Follows a reading (not 0); true when the state turned at it.
bool WatchMains(MainsWatch &m, uint16_t reading);
