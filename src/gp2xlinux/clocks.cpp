// Time, ticks, sleeping and waiting: newlib's records (64-bit time_t) from the kernel's 32-bit ones.
#include <errno.h>
#include <sys/select.h>
#include <sys/time.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

#include "gp2xlinux/linuxcalls.h"
#include "gp2xlinux/tick.h"
#include "gp2xlinux/translate.h"

extern "C" {

int _gettimeofday(struct timeval *tv, void *) {
  KernelTimeval now;
  if (CallResult(LinuxGettimeofday(&now, NULL)) < 0) return -1;
  if (tv != NULL) {
    tv->tv_sec = now.Seconds;
    tv->tv_usec = now.Microseconds;
  }
  return 0;
}

clock_t _times(struct tms *buffer) {
  KernelTms kernel;
  long ticks = LinuxTimes(&kernel);
  // The tick count itself may look like an error near its wrap: times never fails with a good buffer.
  if (buffer != NULL) {
    buffer->tms_utime = static_cast<clock_t>(kernel.User);
    buffer->tms_stime = static_cast<clock_t>(kernel.System);
    buffer->tms_cutime = static_cast<clock_t>(kernel.ChildUser);
    buffer->tms_cstime = static_cast<clock_t>(kernel.ChildSystem);
  }
  return static_cast<clock_t>(ticks);
}

int nanosleep(const struct timespec *request, struct timespec *remaining) {
  KernelTimespec want, left;
  want.Seconds = static_cast<int32_t>(request->tv_sec);
  want.Nanoseconds = static_cast<int32_t>(request->tv_nsec);
  long result = CallResult(LinuxNanosleep(&want, &left));
  if (result < 0 && errno == EINTR && remaining != NULL) {
    remaining->tv_sec = left.Seconds;
    remaining->tv_nsec = left.Nanoseconds;
  }
  return static_cast<int>(result);
}

// newlib's fd_set is the kernel's bitmap of 32-bit words, so the sets pass as they are.
int select(int n, fd_set *readable, fd_set *writable, fd_set *failed, struct timeval *timeout) {
  KernelTimeval wait;
  KernelTimeval *waitPointer = NULL;
  if (timeout != NULL) {
    wait.Seconds = static_cast<int32_t>(timeout->tv_sec);
    wait.Microseconds = static_cast<int32_t>(timeout->tv_usec);
    waitPointer = &wait;
  }
  long result = CallResult(LinuxNewselect(n, readable, writable, failed, waitPointer));
  if (timeout != NULL) {
    timeout->tv_sec = wait.Seconds;
    timeout->tv_usec = wait.Microseconds;
  }
  return static_cast<int>(result);
}

int usleep(useconds_t microseconds) {
  struct timespec wait;
  wait.tv_sec = microseconds / 1000000;
  wait.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
  return nanosleep(&wait, NULL);
}

unsigned alarm(unsigned seconds) { return static_cast<unsigned>(LinuxAlarm(seconds)); }

// Linux 2.4 has no clock_gettime: callers fall back to times(), as on the console's own C library.
int clock_gettime(clockid_t, struct timespec *) {
  errno = EINVAL;
  return -1;
}

long sysconf(int name) {
  switch (name) {
    case _SC_CLK_TCK: return KernelTicksPerSecond();  // what times() counts: 2.4 gives its own HZ
    case _SC_PAGESIZE: return 4096;
    default: errno = EINVAL; return -1;
  }
}

}  // extern "C"
