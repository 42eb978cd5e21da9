// A terminal's settings: <termios.h>'s record is the kernel's own 36 bytes, so TCGETS and TCSETS*
// read and write it as it is.
#include <errno.h>
#include <termios.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

extern "C" {

int tcgetattr(int fd, struct termios *settings) {
  return static_cast<int>(CallResult(LinuxIoctl(fd, TCGETS, reinterpret_cast<uintptr_t>(settings))));
}

int tcsetattr(int fd, int when, const struct termios *settings) {
  uint32_t request;
  switch (when) {
    case TCSANOW: request = TCSETS; break;
    case TCSADRAIN: request = TCSETSW; break;
    case TCSAFLUSH: request = TCSETSF; break;
    default: errno = EINVAL; return -1;
  }
  return static_cast<int>(CallResult(LinuxIoctl(fd, request, reinterpret_cast<uintptr_t>(settings))));
}

}  // extern "C"
