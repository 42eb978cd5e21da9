// The kernel's tick as the layer finds it. Run on qemu's own tick (100 a second) and on kernels the
// test seam makes tick at 100, 128 and 1000 (GP2XLINUX_TEST_HZ, tests/console/CMakeLists.txt), some
// with a wall clock that steps while the tick is measured: sysconf tells the tick, and battlog's
// monotonic clock, which counts times() where there is no CLOCK_MONOTONIC, keeps time with the wall
// clock (a ratio of the two over the same sleep: a loaded machine slows both alike).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

#include "battlog/logger/system.h"
#include "gp2xlinux/tick.h"

namespace {

int64_t WallMs() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

TEST(ConsoleTick, FoundAtStartAndCountedByTheMonotonicClock) {
  const char *setting = getenv("GP2XLINUX_TEST_HZ");
  long hz = setting != nullptr ? atol(setting) : 100;
  int64_t monotonic = MonotonicMs();  // the first asking measures the tick
  EXPECT_EQ(sysconf(_SC_CLK_TCK), hz);
  EXPECT_EQ(TickClockHz(), hz) << "the rate battlog says it counts";
  int64_t wall = WallMs();
  usleep(400000);
  double ratio = static_cast<double>(MonotonicMs() - monotonic) / static_cast<double>(WallMs() - wall);
  EXPECT_NEAR(ratio, 1.0, 0.1) << "battlog's seconds against the wall clock's";
}

// Ticks counted between two moments known within [shortest, longest] microseconds.
TEST(ConsoleTick, APlausibleRateOrNone) {
  struct Case {
    uint32_t ticks;
    int64_t shortest, longest;
    long hz;
  } cases[] = {
      {20, 19980, 20020, 1000}, {20, 19550, 19560, 1024}, {2, 19900, 20100, 100}, {3, 23400, 23450, 128},
      {5, 19990, 20010, 250},   {5, 19500, 19540, 256},   {20, 19500, 20500, 0},  // 1000 or 1024
      {3, 19990, 20010, 0},                                                       // 150: no kernel's
      {0, 19990, 20010, 0},     {20, -5, 20010, 0},       {20, 20010, 19990, 0},  // a clock set back
  };
  for (const Case &c : cases)
    EXPECT_EQ(PlausibleTicksPerSecond(c.ticks, c.shortest, c.longest), c.hz)
        << c.ticks << " ticks in " << c.shortest << ".." << c.longest << " us";
}

}  // namespace
