/*
 * The message goes to descriptor 2 in pieces through raw calls, so no buffer limits the setting's
 * length.
 */
#include <string.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

void RefuseSetting(const char *variable, const char *text) {
  const char prefix[] = "gp2xlinux test seam: ";
  LinuxWrite(2, prefix, sizeof prefix - 1);
  LinuxWrite(2, variable, strlen(variable));
  LinuxWrite(2, ": ", 2);
  LinuxWrite(2, text, strlen(text));
  LinuxWrite(2, "\n", 1);
  LinuxExit(125);
}
