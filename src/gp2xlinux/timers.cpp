// The interval timer (SDL's timers without threads use ITIMER_REAL) and the effective user, which
// SDL's fbcon asks before it opens a virtual terminal.
#include <errno.h>
#include <sys/time.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/translate.h"

namespace {

// The kernel's itimerval: four 32-bit words, where newlib's time_t is 64 bits.
struct KernelItimerval {
  KernelTimeval Interval;
  KernelTimeval Value;
};

KernelTimeval ToKernel(const struct timeval &time) {
  KernelTimeval kernel;
  kernel.Seconds = static_cast<int32_t>(time.tv_sec);
  kernel.Microseconds = static_cast<int32_t>(time.tv_usec);
  return kernel;
}

struct timeval FromKernel(const KernelTimeval &kernel) {
  struct timeval time;
  time.tv_sec = kernel.Seconds;
  time.tv_usec = kernel.Microseconds;
  return time;
}

}  // namespace

extern "C" {

int setitimer(int which, const struct itimerval *value, struct itimerval *before) {
  KernelItimerval set, old;
  set.Interval = ToKernel(value->it_interval);
  set.Value = ToKernel(value->it_value);
  if (CallResult(LinuxSetitimer(which, &set, &old)) < 0) return -1;
  if (before != NULL) {
    before->it_interval = FromKernel(old.Interval);
    before->it_value = FromKernel(old.Value);
  }
  return 0;
}

uid_t geteuid() { return static_cast<uid_t>(LinuxGeteuid()); }

}  // extern "C"
