// The test copies' ioctl: each device part of the seam is asked first, then the kernel.
#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/testseam/testseam.h"

extern "C" long __real_LinuxIoctl(long fd, uint32_t request, uintptr_t argument);

extern "C" long __wrap_LinuxIoctl(long fd, uint32_t request, uintptr_t argument) {
  long answer;
  if (FramebufferAnswers(fd, request, argument, answer)) return answer;
  if (TerminalAnswers(fd, request, argument, answer)) return answer;
  return __real_LinuxIoctl(fd, request, argument);
}
