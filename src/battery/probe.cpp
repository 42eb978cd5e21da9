#include "battery/probe.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>

#include "battery/devices.h"
#include "state/state.h"

namespace {

// Logs whether the device at path can be opened (any failure counts as absence); when it can,
// closes it again, logs the mode and selects it.
bool SelectIfPresent(const char *path, uint8_t mode, const char *modeLine) {
  int fd = OpenDevice(path, O_RDONLY);
  if (fd < 0) {
    printf("\"%s\" Not found...\n", path);
    return false;
  }
  printf("\"%s\" found...\n", path);
  puts(modeLine);
  AppState.Mode = mode;
  CloseDevice(fd);
  return true;
}

}  // namespace

void ProbeDevices() {
  if (SelectIfPresent(AdcDevicePath, ModeF200, "Using F200 mode")) return;
  if (SelectIfPresent(BattDevicePath, ModeF100, "Using F100 mode")) return;
  puts("Using PC/DEBUG mode");
  AppState.Mode = ModeDebug;
}

void CheckDebugOption(const int &argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "-debug") == 0) {
    puts("-debug detected\nForcing PC/DEBUG mode");
    AppState.Mode = ModeDebug;
  }
}
