#include "battery/startmode.h"

#include <stdio.h>

#include "battery/probe.h"
#include "state/state.h"

// The log follows from the mode: the ADC is tried first, so F100 means it was not found.
void ProbeDevices() {
  AppState.Mode = ProbeMode();
  if (AppState.Mode == ModeF200) {
    printf("\"%s\" found...\nUsing F200 mode\n", AdcDevicePath);
    return;
  }
  printf("\"%s\" Not found...\n", AdcDevicePath);
  if (AppState.Mode == ModeF100)
    printf("\"%s\" found...\nUsing F100 mode\n", BattDevicePath);
  else
    printf("\"%s\" Not found...\nUsing PC/DEBUG mode\n", BattDevicePath);
}

void CheckDebugOption(const int &argc, char **argv) {
  if (AsksForDebug(argc, argv)) {
    puts("-debug detected\nForcing PC/DEBUG mode");
    AppState.Mode = ModeDebug;
  }
}
