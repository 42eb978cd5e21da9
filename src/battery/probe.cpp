#include "battery/probe.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "app/state.h"
#include "battery/devices.h"

namespace {

// Any failure to open counts as absence; the device is closed again at once.
bool CanOpen(const char *path, int *fd) {
  *fd = OpenDevice(path, O_RDONLY);
  return *fd >= 0;
}

}  // namespace

void ProbeDevices() {
  int fd;
  if (CanOpen(AdcDevicePath, &fd)) {
    puts("\"/dev/mmsp2adc\" found...");
    puts("Using F200 mode");
    AppState.Mode = ModeF200;
    CloseDevice(fd);
    return;
  }
  puts("\"/dev/mmsp2adc\" Not found...");
  if (CanOpen(BattDevicePath, &fd)) {
    puts("\"/dev/batt\" found...");
    puts("Using F100 mode");
    AppState.Mode = ModeF100;
    CloseDevice(fd);
    return;
  }
  puts("\"/dev/batt\" Not found...");
  puts("Using PC/DEBUG mode");
  AppState.Mode = ModeDebug;
}

void CheckDebugOption(const int &argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "-debug") == 0) {
    puts("-debug detected\nForcing PC/DEBUG mode");
    AppState.Mode = ModeDebug;
  }
}
