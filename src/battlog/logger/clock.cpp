#include "battlog/logger/system.h"

#include <stdio.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

namespace {

// sysconf's tick rate, asked once: the console's C library measures it at the first asking.
long TicksPerSecond() {
  static long hz = 0;
  if (hz == 0) {
    hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) hz = 100;
  }
  return hz;
}

// times() counts clock ticks since an arbitrary point and exists on every Linux, 2.4 included.
int64_t TicksMs() {
  static bool started = false;
  static uint32_t last = 0;
  static int64_t total = 0;
  long hz = TicksPerSecond();
  struct tms unused;
  uint32_t now = static_cast<uint32_t>(times(&unused));
  if (!started) {
    last = now;
    started = true;
  }
  AccumulateTicks(now, last, total);
  return total * 1000 / hz;
}

bool NoMonotonicClock() {
  static int none = -1;
  if (none < 0) {
    struct timespec now;
    none = clock_gettime(CLOCK_MONOTONIC, &now) == 0 ? 0 : 1;
  }
  return none == 1;
}

}  // namespace

void AccumulateTicks(uint32_t now, uint32_t &last, int64_t &total) {
  total += static_cast<uint32_t>(now - last);
  last = now;
}

int64_t MonotonicMs() {
  // The console's Linux 2.4 has no CLOCK_MONOTONIC (clock_gettime fails with EINVAL there): its
  // tick counter takes over, coarser (a tick of 1 to 20 ms) but just as steady.
  if (!NoMonotonicClock()) {
    struct timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) == 0)
      return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
  return TicksMs();
}

long TickClockHz() { return NoMonotonicClock() ? TicksPerSecond() : 0; }
