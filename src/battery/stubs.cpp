// Placeholders until battery sensing lands.
#include "battery/level.h"
#include "battery/probe.h"
#include "battery/sampling.h"
#include "app/state.h"

// Callers take 0 as no reading obtained.
uint16_t ReadBattery(uint8_t) { return 0; }
// 3 is the empty end of the scale, matching a reading of 0.
int32_t LevelOf(uint16_t) { return 3; }
void ProbeDevices() { AppState.Mode = ModeDebug; }
void CheckDebugOption(const int &, char **) {}
