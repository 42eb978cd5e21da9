/*
 * Picks a reading mode by trying to open the battery devices in turn, and recognises the debug
 * option.
 */
#include "battery/probe.h"

#include <fcntl.h>
#include <string.h>

#include "battery/devices.h"
#include "state/modes.h"

namespace {

// Any failure to open counts as absence.
bool Opens(const char *path) {
  int fd = OpenDevice(path, O_RDONLY);
  if (fd < 0) return false;
  CloseDevice(fd);
  return true;
}

}  // namespace

uint8_t ProbeMode() {
  if (Opens(AdcDevicePath)) return ModeF200;
  if (Opens(BattDevicePath)) return ModeF100;
  return ModeDebug;
}

// argc is tested first: without an argument argv[1] is null, which strcmp must not get.
bool AsksForDebug(int argc, char **argv) { return argc > 1 && strcmp(argv[1], "-debug") == 0; }
