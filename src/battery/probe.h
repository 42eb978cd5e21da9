// Choosing the reading mode from the battery devices present and the command line; logs nothing.
#pragma once
#include <stdint.h>

// F200 when /dev/mmsp2adc can be opened, else F100 when /dev/batt can, else the simulated mode.
// Opening is the only test; the device is closed again at once.
uint8_t ProbeMode();
// True when argv[1] is exactly "-debug", which forces the simulated mode.
bool AsksForDebug(int argc, char **argv);
