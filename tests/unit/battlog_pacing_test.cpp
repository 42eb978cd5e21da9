// The sleep between readings: its deadlines, the tick counter's wrap, and a stop that ends it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "battlog/logger/clock.h"
#include "battlog/logger/pacing.h"
#include "battlog/logger/signals.h"

namespace {

TEST(Pacing, DeadlinesStayOnTheGridAndSkipWhatWasMissed) {
  const struct {
    int64_t start;
    int32_t interval;
    int64_t now, deadline;
  } cases[] = {
      {1000, 100, 1000, 1100},
      {1000, 100, 1099, 1100},
      {1000, 100, 1100, 1200},
      {1000, 100, 1350, 1400},  // late by two and a half: the next slot, not the missed ones
      {1000, 60000, 1000 + 86400000LL * 400, 1000 + 86400000LL * 400 + 60000},  // a long run
      {1000, 100, 900, 1100},
  };
  for (const auto &c : cases) EXPECT_EQ(NextDeadline(c.start, c.interval, c.now), c.deadline) << c.now;
}

TEST(Pacing, TheTickCounterCountsOnThroughItsWrap) {
  uint32_t last = 0xFFFFFFF0u;
  int64_t total = 5;
  AccumulateTicks(0xFFFFFFF8u, last, total);
  EXPECT_EQ(total, 13);
  AccumulateTicks(0x10u, last, total);
  EXPECT_EQ(total, 13 + 0x18);
  EXPECT_EQ(last, 0x10u);
}

TEST(Pacing, TheMonotonicClockMovesForwards) {
  int64_t a = MonotonicMs();
  usleep(20000);
  int64_t b = MonotonicMs();
  EXPECT_GE(b - a, 19);
  EXPECT_LT(b - a, 5000);
}

// In a child of its own: the stop flag, once set, stays set for the whole process.
int SleepWithAStopFromOutside(long long &sleptMs) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (!InstallStopSignals()) _exit(3);
    pid_t self = getpid();
    if (fork() == 0) {  // the stop comes from outside, 200 ms into a 20 s sleep
      usleep(200000);
      kill(self, SIGTERM);
      _exit(0);
    }
    int64_t start = MonotonicMs();
    bool slept = SleepUntil(start + 20000);
    long long ms = MonotonicMs() - start;
    if (write(fds[1], &ms, sizeof ms) != sizeof ms) _exit(4);
    _exit(slept ? 1 : 0);
  }
  close(fds[1]);
  if (read(fds[0], &sleptMs, sizeof sleptMs) != sizeof sleptMs) sleptMs = -1;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Pacing, AStopSignalEndsTheSleepAtOnce) {
  long long slept = 0;
  EXPECT_EQ(SleepWithAStopFromOutside(slept), 0) << "1: slept to the deadline, 128+15: the signal killed it";
  EXPECT_GE(slept, 150);
  EXPECT_LT(slept, 10000);
}

}  // namespace
