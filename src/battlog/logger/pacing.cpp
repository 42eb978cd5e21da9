#include "battlog/logger/system.h"

#include <errno.h>
#include <sys/select.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

int64_t NextDeadline(int64_t start, int32_t interval, int64_t now) {
  if (now < start) return start + interval;
  return start + ((now - start) / interval + 1) * interval;
}

bool SleepUntil(int64_t deadline) {
  int wake = StopSignalDescriptor();
  for (;;) {
    if (StopRequested()) return false;
    int64_t left = deadline - MonotonicMs();
    if (left <= 0) return true;
    struct timeval timeout;
    timeout.tv_sec = static_cast<long>(left / 1000);
    timeout.tv_usec = static_cast<long>(left % 1000) * 1000;
    fd_set readable;
    FD_ZERO(&readable);
    if (wake >= 0) FD_SET(wake, &readable);
    int ready = select(wake + 1, &readable, NULL, NULL, &timeout);
    if (ready > 0) {
      char drained[16];
      while (read(wake, drained, sizeof drained) > 0) {
      }
    }
    if (ready < 0 && errno != EINTR) {
      // select cannot wait on the pipe: nanosleep ends early on a signal as well, only with a
      // small window before it starts in which a signal waits for the deadline.
      struct timespec rest;
      rest.tv_sec = timeout.tv_sec;
      rest.tv_nsec = timeout.tv_usec * 1000;
      nanosleep(&rest, NULL);
    }
    // A timeout, a wake-up or EINTR: the loop looks at the flag and the clock again. A timer a
    // tick early (the tick clock's 10 ms) simply sleeps the rest.
  }
}
