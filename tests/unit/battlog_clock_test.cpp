// The monotonic clock on a kernel without CLOCK_MONOTONIC (the console's Linux 2.4): clock_gettime
// fails there with EINVAL, and the tick counter must take over without a jump.
#include <errno.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include "battlog/logger/clock.h"

namespace {
int MonotonicCalls = 0;
}

extern "C" {
int __real_clock_gettime(clockid_t clock, struct timespec *now);
int __wrap_clock_gettime(clockid_t clock, struct timespec *now) {
  if (clock != CLOCK_MONOTONIC) return __real_clock_gettime(clock, now);
  ++MonotonicCalls;
  errno = EINVAL;
  return -1;
}
}

namespace {

TEST(ClockWithoutMonotonic, TheTickCounterTakesOver) {
  int64_t a = MonotonicMs();
  usleep(300000);
  int64_t b = MonotonicMs();
  usleep(100000);
  int64_t c = MonotonicMs();
  // Ticks of 10 ms: within a tick or two of the sleeps, never backwards.
  EXPECT_GE(b - a, 280);
  EXPECT_LT(b - a, 2000);
  EXPECT_GE(c - b, 80);
  EXPECT_LT(c - b, 2000);
  EXPECT_EQ(MonotonicCalls, 1) << "the failing clock is asked once, not at every reading";
}

}  // namespace
